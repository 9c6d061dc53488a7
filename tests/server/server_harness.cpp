/*
 * Helpers that let server tests drive the game server and inspect what it leaves behind.
 * ServerProcess runs the server binary on a loopback port, learns the port from its first line of
 * output, and later kills, stops or waits for it. http_get and http_exchange talk HTTP over plain
 * sockets, so tests control exactly which bytes are sent and in what pieces. The remaining
 * functions build the encoded game-state text used in uploads, read mails from a mail folder,
 * sample a process's memory and CPU time from /proc, pick a free fixed port, and snapshot a folder
 * so files can be compared before and after a request.
 */
#include "server_harness.h"

#include "game/text1251.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace trevonia::test {

namespace {
// Generous: the machine may be slow and busy with other builds.
constexpr int TimeoutMs = 60000;

// Pads on the left with spaces and does not cut longer text, so a 35-character name widens its
// field.
QString right_aligned(const QString& text, int width)
{
    return text.rightJustified(width, QLatin1Char(' '));
}

// Returns -1 when no socket can be made or nothing listens on the port.
int connect_loopback(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // The receive and send timeouts make a silent server fail recv or send with -1 after 60
    // seconds instead of blocking the test forever.
    timeval timeout{TimeoutMs / 1000, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    // TCP_NODELAY sends each small piece without waiting to join it with later bytes, which
    // http_exchange's piecewise sending relies on.
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
    ::close(fd);
    return -1;
}

// Loops because send may take only part of the bytes.
bool send_all(int fd, const QByteArray& bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a
        // SIGPIPE that would end the test process.
        const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += n;
    }
    return true;
}

// Status line and headers of a response whose head ends at `headEnd`.
void read_head(const QByteArray& head, HttpResult& result)
{
    // Lines keep their trailing '\r' after the split; the trimmed calls remove it.
    const QList<QByteArray> lines = head.split('\n');
    // The status is the second blank-separated word: "HTTP/1.1 404 Not Found" gives 404, and a
    // malformed status line gives 0.
    const QList<QByteArray> statusLine = lines.value(0).trimmed().split(' ');
    result.status = statusLine.value(1).toInt();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines.at(i).indexOf(':');
        // Header names are stored trimmed and lowercased, values trimmed; lines without a colon,
        // or starting with one, are skipped.
        if (colon > 0)
            result.headers.insert(lines.at(i).left(colon).trimmed().toLower(),
                                  lines.at(i).mid(colon + 1).trimmed());
    }
}

} // namespace

// Reads until the server closes or a read fails, so it depends on the "Connection: close" it
// sends. The body is kept exactly as received.
HttpResult http_get(quint16 port, const QByteArray& target)
{
    HttpResult result;
    const int fd = connect_loopback(port);
    if (fd < 0) return result;
    QByteArray response;
    // If the request cannot be sent, the response stays empty and the default result is returned.
    if (send_all(fd, "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n")) {
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            response.append(buffer, n);
        }
    }
    ::close(fd);
    // With no blank line ending the head, the default result is returned and its status stays
    // unset.
    const qsizetype headEnd = response.indexOf("\r\n\r\n");
    if (headEnd < 0) return result;
    read_head(response.left(headEnd), result);
    result.body = response.mid(headEnd + 4);
    const QByteArray length = result.header("Content-Length");
    // ok when there is no Content-Length, or when it equals the bytes received after the head.
    result.ok = length.isEmpty() || length.toLongLong() == result.body.size();
    return result;
}

// Sends all of `bytes` first, then reads one response for each entry of `bodies`. An entry says
// whether that response's body has the length in its Content-Length header or should be read as
// empty.
Exchange http_exchange(quint16 port, const QByteArray& bytes, const QList<bool>& bodies, qsizetype piece)
{
    Exchange exchange;
    const int fd = connect_loopback(port);
    if (fd < 0) return exchange;
    bool sent = true;
    // piece 0 or less sends everything in one send; empty bytes send nothing, since the loop test
    // fails at once.
    const qsizetype step = piece > 0 ? piece : bytes.size();
    for (qsizetype at = 0; sent && at < bytes.size(); at += step)
        sent = send_all(fd, bytes.mid(at, step));
    QByteArray input;
    char buffer[65536];
    auto receive = [&] {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n > 0) input.append(buffer, n);
        return n;
    };
    // Stops at the first response that does not arrive whole, so responses holds only complete
    // ones, in order.
    for (bool withBody : bodies) {
        HttpResult result;
        qsizetype headEnd = -1;
        // The empty body is intended: receive() appends to input and the loop condition checks
        // again for a blank line.
        while ((headEnd = input.indexOf("\r\n\r\n")) < 0 && receive() > 0) {
        }
        if (headEnd < 0) break;
        read_head(input.left(headEnd), result);
        // An entry of false reads no body even when Content-Length is given.
        const qsizetype length = withBody ? result.header("Content-Length").toLongLong() : 0;
        while (input.size() < headEnd + 4 + length && receive() > 0) {
        }
        if (input.size() < headEnd + 4 + length) break;
        result.body = input.mid(headEnd + 4, length);
        result.ok = true;
        // Removing the consumed response leaves any pipelined bytes of the next one at the front
        // of input.
        input.remove(0, headEnd + 4 + length);
        exchange.responses.append(result);
    }
    // closed is only checked when every expected response arrived and the last one announced the
    // close.
    if (exchange.responses.size() == bodies.size() && !exchange.responses.isEmpty() &&
        exchange.responses.last().header("Connection") == "close") {
        while (receive() > 0) {
        }
        // closed needs no bytes beyond the last response and an orderly end of stream (recv
        // returning 0). A timeout returns -1 and leaves closed false.
        exchange.closed = input.isEmpty() && ::recv(fd, buffer, sizeof buffer, 0) == 0;
    }
    ::close(fd);
    return exchange;
}

// Bytes come from to1251, and each is percent-encoded unless it is an ASCII letter or digit. A
// space gives "%20", and byte 10 gives "%0A", since the hex is uppercased and padded to two
// digits.
QByteArray code_escaped(const QString& text)
{
    const QByteArray bytes = to1251(text);
    QByteArray out;
    for (char c : bytes) {
        const unsigned char b = static_cast<unsigned char>(c);
        if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'))
            out.append(c);
        else
            out.append('%').append(QByteArray::number(b, 16).toUpper().rightJustified(2, '0'));
    }
    return out;
}

ServerProcess::ServerProcess(const QString& dataDir, const QStringList& extraArgs, quint16 port)
    : dataDir_(dataDir), extraArgs_(extraArgs), port_(port)
{
}

// The server is killed, not asked to stop, so a test failure never waits on a clean shutdown.
ServerProcess::~ServerProcess()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(TimeoutMs);
    }
}

// A port_ of 0 lets the server choose and record its port; any other value must be the port the
// server reports.
bool ServerProcess::start()
{
    process_.setProgram(QStringLiteral(TREVONIA_SERVER_BIN));
    // The limit is set as both soft and hard RLIMIT_NOFILE in the child, before the server program
    // starts.
    if (descriptorLimit_ > 0) {
        const rlim_t limit = rlim_t(descriptorLimit_);
        process_.setChildProcessModifier([limit] {
            const rlimit both{limit, limit};
            ::setrlimit(RLIMIT_NOFILE, &both);
        });
    }
    process_.setArguments(QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:%1").arg(port_),
                                      QStringLiteral("--data"), dataDir_, QStringLiteral("--threads"),
                                      QStringLiteral("16")} +
                          extraArgs_);
    process_.start();
    if (!process_.waitForStarted(TimeoutMs)) return false;
    // The server prints the port it took once it listens.
    QByteArray out;
    const QDeadlineTimer deadline(TimeoutMs);
    // Collects standard output until the first full line or the deadline; standard error is left
    // for log().
    while (!out.contains('\n') && !deadline.hasExpired()) {
        if (!process_.waitForReadyRead(int(deadline.remainingTime()))) break;
        out += process_.readAllStandardOutput();
    }
    const qsizetype colon = out.lastIndexOf(':');
    const quint16 port = quint16(out.mid(colon + 1).trimmed().toUInt());
    if (!out.startsWith("listening on 127.0.0.1:") || port == 0 || (port_ != 0 && port != port_))
        return false;
    port_ = port;
    return true;
}

// Immediate kill with no chance to clean up, for tests of what a dead server leaves behind.
void ServerProcess::kill()
{
    process_.kill();
    process_.waitForFinished(TimeoutMs);
}

// -1 when the server is still running after the timeout or ended by a signal; otherwise its exit
// code.
int ServerProcess::wait_for_exit()
{
    if (process_.state() != QProcess::NotRunning && !process_.waitForFinished(TimeoutMs)) return -1;
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

// True only when the server was running, exited within the timeout after terminate, and returned
// exit code 0.
bool ServerProcess::stop()
{
    if (process_.state() == QProcess::NotRunning) return false;
    process_.terminate();
    if (!process_.waitForFinished(TimeoutMs)) return false;
    return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
}

// readAllStandardError consumes what it returns, so log_ keeps it and each call returns everything
// so far.
QByteArray ServerProcess::log()
{
    log_ += process_.readAllStandardError();
    return log_;
}

// Reads the VmRSS line of /proc/PID/status, whose value is in kB; -1 when the file cannot be
// opened or has no such line.
qint64 resident_kib(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

namespace {

// User and system time of a process so far, in clock ticks.
qint64 cpu_ticks(qint64 pid)
{
    // -1 when the process's stat file cannot be read.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QByteArray text = stat.readAll();
    // The fields after the command name, which may hold blanks, start at the last ')'.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // The list starts at the state field (field 3 of stat), so indexes 11 and 12 are fields 14 and
    // 15, user and system time.
    return fields.value(11).toLongLong() + fields.value(12).toLongLong();
}

} // namespace

// Samples every 100 ms and needs three samples in a row with no change, about 300 ms without CPU
// use. A process that is gone reads -1 each time, which also counts as unchanged.
bool wait_until_idle(qint64 pid, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    qint64 last = cpu_ticks(pid);
    int quiet = 0;
    while (!deadline.hasExpired()) {
        QThread::msleep(100);
        const qint64 now = cpu_ticks(pid);
        quiet = now == last ? quiet + 1 : 0;
        last = now;
        if (quiet >= 3) return true;
    }
    return false;
}

// Searches only from 10000 up to just below the first port the kernel hands out for outgoing
// connections. 0 means no free port, an unreadable socket, or a range starting at 10001 or lower.
quint16 unused_fixed_port()
{
    int lowest = 32768;
    QFile range(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    // The file holds two numbers separated by whitespace; simplified turns that into one blank,
    // and the first number is the lowest.
    if (range.open(QIODevice::ReadOnly)) lowest = range.readAll().simplified().split(' ').value(0).toInt();
    const int first = 10000;
    if (lowest <= first + 1) return 0;
    // Test runs side by side start at different places.
    const int span = lowest - first;
    // With lowest 32768 the span is 22768; a start of 500 tries 10500, 10501 and on, then wraps
    // from 32767 to 10000.
    const int start = int(QRandomGenerator::global()->bounded(span));
    for (int i = 0; i < span; ++i) {
        const quint16 port = quint16(first + (start + i) % span);
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return 0;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // A port that binds on loopback is taken as free; the socket is closed right away, so
        // nothing holds it afterwards.
        const bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        if (free) return port;
    }
    return 0;
}

// Runs the server binary's accounts command with the data folder appended after the caller's
// arguments.
CliResult run_accounts(const QString& dataDir, const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(TREVONIA_SERVER_BIN), QStringList{QStringLiteral("accounts")} + args +
                                                           QStringList{QStringLiteral("--data"), dataDir});
    CliResult result;
    // On timeout the process is killed and a default CliResult returned, with none of its output
    // read.
    if (!process.waitForFinished(TimeoutMs)) {
        process.kill();
        process.waitForFinished(TimeoutMs);
        return result;
    }
    // -1 marks a crash; a normal exit keeps its own code.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// Fills only type, code, chat key and first score; every other field keeps the SampleState
// default.
SampleState two_player_game(const QString& code, int score)
{
    SampleState sample;
    sample.gameType = 5;
    sample.gameCode = code;
    sample.chatKey = QStringLiteral("KEY1");
    sample.score1 = score;
    return sample;
}

// The whole state text, percent-encoded by code_escaped, is the single Code query value.
QByteArray upload_target(const SampleState& sample)
{
    return "/info.php?Code=" + code_escaped(state_text(sample));
}

// Builds the text from fixed-width fields in a set order: type, flag digits, state, fixed
// literals, board twice, three score/name or address slots, game code, and the chat key.
QString state_text(const SampleState& sample)
{
    // Types 4 and 7 take the digits "1" and "11"; every other type takes "0" and "12".
    const bool multi = sample.gameType != 4 && sample.gameType != 7;
    QString text = QString::number(sample.gameType) + (multi ? QStringLiteral("0") : QStringLiteral("1")) +
                   QString::number(sample.gameState) + (multi ? QStringLiteral("12") : QStringLiteral("11")) +
                   QStringLiteral("123") + QStringLiteral("000") + QStringLiteral("1111") + sample.board +
                   sample.board + QStringLiteral("13.12.2026") + QStringLiteral("12:34:56") +
                   QStringLiteral("110");
    // The score gets a leading blank and is right-aligned in 6 places, so 42 becomes four blanks
    // then "42". The name is right-aligned in 30.
    text +=
        right_aligned(QLatin1Char(' ') + QString::number(sample.score1), 6) + right_aligned(sample.name1, 30);
    text += right_aligned(QStringLiteral(" 0"), 6) + right_aligned(QStringLiteral(" "), 30);
    text += right_aligned(sample.address2, 30);
    text += right_aligned(QStringLiteral(" 0"), 6) + right_aligned(QStringLiteral(" "), 30);
    text += right_aligned(sample.address3, 30);
    text += sample.gameCode;
    // With an invitation the chat key appears twice at the end, otherwise once.
    if (sample.invitation) text += sample.chatKey;
    text += sample.chatKey;
    return text;
}

// toHtmlEscaped covers &, <, > and the double quote but not the apostrophe, so that one is added
// as &#39;.
QString escaped_like_the_page(const QString& text)
{
    return text.toHtmlEscaped().replace(QLatin1Char('\''), QStringLiteral("&#39;"));
}

// Takes To exactly as written and a Subject only in UTF-8 base64 encoded-word form, dropping the
// 19-character prefix and the closing "?=". The body is base64 over its CRLF-broken lines.
Mail read_mail(const QByteArray& bytes)
{
    Mail mail;
    const qsizetype split = bytes.indexOf("\r\n\r\n");
    for (const QByteArray& line : bytes.left(split).split('\n')) {
        const QByteArray l = line.trimmed();
        if (l.startsWith("To: ")) mail.to = QString::fromLatin1(l.mid(4));
        if (l.startsWith("Subject: =?UTF-8?B?"))
            mail.subject = QString::fromUtf8(QByteArray::fromBase64(l.mid(19).chopped(2)));
    }
    mail.body = QString::fromUtf8(QByteArray::fromBase64(bytes.mid(split + 4).replace("\r\n", "")));
    return mail;
}

// Reads only the new subfolder of the mail folder, in file-name order, skipping files that cannot
// be opened.
QList<Mail> maildir(const QString& dir)
{
    QList<Mail> mails;
    const QDir newDir(dir + QStringLiteral("/new"));
    for (const QString& name : newDir.entryList(QDir::Files, QDir::Name)) {
        QFile file(newDir.filePath(name));
        if (file.open(QIODevice::ReadOnly)) mails.append(read_mail(file.readAll()));
    }
    return mails;
}

// The recipient must be written exactly as "<address>"; when several mails match, the last in
// file-name order wins.
QString mailed_join_code(const QString& dir, const QString& address)
{
    // The code stands alone on its line, indented.
    static const QRegularExpression code(QStringLiteral("^ +([0-9A-Z]{12})\\r?$"),
                                         QRegularExpression::MultilineOption);
    QString found;
    for (const Mail& mail : maildir(dir)) {
        if (mail.to != QLatin1Char('<') + address + QLatin1Char('>')) continue;
        const QRegularExpressionMatch match = code.match(mail.body);
        if (match.hasMatch()) found = match.captured(1);
    }
    return found;
}

QMap<QString, QByteArray> snapshot(const QString& dir)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The database's own journal changes as it likes; it is not a file a request addresses.
        if (path.contains(QStringLiteral("/private/"))) continue;
        // An unreadable file is stored with empty contents, keyed by its path relative to dir.
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        files.insert(QDir(dir).relativeFilePath(path), file.readAll());
    }
    return files;
}

} // namespace trevonia::test
