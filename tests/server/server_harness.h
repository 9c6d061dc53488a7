#pragma once
// A real trevonia-server process on 127.0.0.1 with a free port, and a plain HTTP client for it.
#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace trevonia::test {

struct HttpResult {
    bool ok = false; // a complete response arrived
    int status = 0;
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
    QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
};

// One GET of exactly this request target (nothing is re-encoded), on a connection of its own.
// Safe to call from any thread.
HttpResult http_get(quint16 port, const QByteArray& target);

// One connection carrying raw bytes: `bytes` is sent in pieces of `piece` bytes (0: all at once), each
// with its own send(), then one response is read for each entry of `bodies` (false: the answer to a HEAD,
// which has no body). `closed`: the server closed the connection after the last of them, checked only
// when that one says "Connection: close".
struct Exchange {
    QList<HttpResult> responses;
    bool closed = false;
};
Exchange http_exchange(quint16 port, const QByteArray& bytes, const QList<bool>& bodies, qsizetype piece = 0);

// The text as the game puts it into `Code`: windows-1251 bytes, everything but letters and digits
// percent-encoded.
QByteArray code_escaped(const QString& text);

class ServerProcess {
public:
    // `port` 0: any free port.
    explicit ServerProcess(const QString& dataDir, const QStringList& extraArgs = {}, quint16 port = 0);
    // Before start(): the most descriptors the process may ever open, soft and hard limit alike.
    void set_descriptor_limit(int limit) { descriptorLimit_ = limit; }
    ~ServerProcess(); // kills the process if it still runs
    // True once the server listens; false when it ended or said nothing in time.
    bool start();
    // SIGTERM and wait: true when the process ended by itself with exit code 0.
    bool stop();
    // SIGKILL and wait, as a crash would end it.
    void kill();
    // Waits for a process that ends by itself: its exit code, -1 when it crashed or did not end.
    int wait_for_exit();
    quint16 port() const { return port_; }
    qint64 pid() const { return process_.processId(); }
    QByteArray log(); // everything written to stderr so far
    HttpResult get(const QByteArray& target) const { return http_get(port_, target); }

private:
    QString dataDir_;
    QStringList extraArgs_;
    QProcess process_;
    quint16 port_ = 0;
    QByteArray log_;
    int descriptorLimit_ = 0;
};

// The resident memory of a process in KiB (VmRSS), -1 when it cannot be read.
qint64 resident_kib(qint64 pid);
// Waits until the process uses no CPU for a few samples in a row: it has done all it was given. False
// when it stayed busy until the deadline.
bool wait_until_idle(qint64 pid, int timeoutMs);

// A loopback port nobody holds now, below the range the system hands out for outgoing connections, so
// that it stays free between two servers started on it one after the other.
quint16 unused_fixed_port();

struct CliResult {
    int exitCode = -1;
    QString out;
    QString err;
};
// `trevonia-server accounts ...` against a data folder.
CliResult run_accounts(const QString& dataDir, const QStringList& args);

// A state text laid out field by field as the game builds it.
struct SampleState {
    int gameType = 4;
    int gameState = 1;
    QString gameCode = QStringLiteral("AB12CD34");
    QString chatKey;         // appended after GameCode
    bool invitation = false; // GameCode of 12 characters: code + key, then the key again
    int score1 = 0;
    QString name1 = QStringLiteral("Тарас");
    QString address2 = QStringLiteral(" ");
    QString address3 = QStringLiteral(" ");
    QString board = QString(30, QLatin1Char('0'));
};
QString state_text(const SampleState& sample);
// A two-player Internet game (type 5) under `code`, with chat key "KEY1".
SampleState two_player_game(const QString& code, int score = 0);
// The request that uploads the state, as the game sends it.
QByteArray upload_target(const SampleState& sample);

// A chat line's text as the server writes it into the chat page.
QString escaped_like_the_page(const QString& text);

// A mail of the server's Maildir: the headers as written, the subject and the body decoded.
struct Mail {
    QString to; // "<address>"
    QString subject;
    QString body;
};
Mail read_mail(const QByteArray& bytes);
// The mails delivered to the Maildir `dir`, oldest name first.
QList<Mail> maildir(const QString& dir);
// The join code of the latest mail to `address` in the Maildir, empty when none came.
QString mailed_join_code(const QString& dir, const QString& address);

// Every file under the folder with its content, for before/after comparisons.
QMap<QString, QByteArray> snapshot(const QString& dir);

} // namespace trevonia::test
