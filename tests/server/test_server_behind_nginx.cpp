// The game's requests through nginx as deploy/nginx.conf sets it up for a real deployment: TLS with a
// certificate made for the test, HTTP/2, the public files straight from the data folder, the requests
// that write passed on to a real trevonia-server. nginx runs in the foreground on loopback.
#include "nginx_front.h"
#include "server_harness.h"

#include "game/text1251.h"
#include "net/account_text.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace trevonia;
using namespace trevonia::test;

namespace {

// Sixty seconds, used for TLS setup, reads, the wait for the invitation mail and the catcher's
// receive timeout.
constexpr int TimeoutMs = 60000;
// Ivan's password, sent in the account request through TLS and searched for nowhere but in the
// nginx log's absence of the query.
const QString Password = QStringLiteral("Пароль за TLS 9");

// A reply as the test sees it; status stays 0 when no reply arrived in time.
struct Fetched {
    int status = 0;
    QByteArray body;
    bool http2 = false;
    QMap<QByteArray, QByteArray> headers; // names in lower case
    // The asked name is lower-cased too, so lookups ignore case.
    QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
};

// Answers one request on a port of its own with "Done" and keeps the head it got: what nginx tells the
// server, seen from the server's side.
class HeadCatcher {
public:
    // Port 0 in the zeroed address lets the system pick a free loopback port, which getsockname
    // reads back; if any step fails, port_ stays 0 and no thread starts.
    HeadCatcher()
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(listener_, 8) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { catch_one(); });
    }
    ~HeadCatcher()
    {
        // Wakes the accept if nothing came.
        ::shutdown(listener_, SHUT_RDWR);
        // Joins before closing, so the thread never works on a closed descriptor.
        if (thread_.joinable()) thread_.join();
        ::close(listener_);
    }
    quint16 port() const { return port_; }
    // Joins first, so the head is read only after the thread has finished writing it; later calls
    // return the same head.
    QByteArray head()
    {
        if (thread_.joinable()) thread_.join();
        return head_;
    }

private:
    void catch_one()
    {
        // Fails, leaving the head empty, when shutdown wakes the accept.
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) return;
        // A peer that stalls cannot keep the thread, and with it head() or the destructor, waiting
        // longer than the timeout.
        timeval timeout{TimeoutMs / 1000, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        char buffer[4096];
        // Reads until the blank line that ends the head; any body bytes in the last read stay in
        // head_ as well.
        while (!head_.contains("\r\n\r\n")) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            head_.append(buffer, n);
        }
        // Four bytes, matching Content-Length; sizeof - 1 leaves out the string's NUL, and
        // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE.
        const char answer[] = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 4\r\n"
                              "Connection: close\r\n\r\nDone";
        ::send(fd, answer, sizeof answer - 1, MSG_NOSIGNAL);
        ::close(fd);
    }

    int listener_ = -1;
    quint16 port_ = 0;
    std::thread thread_;
    QByteArray head_;
};

QByteArray info_target(const QString& state)
{
    return "/info.php?Code=" + code_escaped(state);
}

} // namespace

class ServerBehindNginx : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void public_files_as_the_server_sends_them_data();
    void public_files_as_the_server_sends_them();
    void upload_then_state_file();
    void chat_line_then_chat_page();
    void account_request_then_account_file();
    void missing_files_give_a_page_data();
    void missing_files_give_a_page();
    void private_files_are_not_served_data();
    void private_files_are_not_served();
    void the_server_learns_the_client_address();
    void plain_http_is_sent_to_tls();

private:
    // Through nginx over TLS, as the game's client asks (HTTP/2 where nginx offers it).
    Fetched fetch(const QByteArray& target, const QList<std::pair<QByteArray, QByteArray>>& headers = {});
    // One HTTP/1.1 request over TLS with the target exactly as given, from `from` on this machine.
    Fetched raw_fetch(quint16 port, const QByteArray& target, const QByteArray& extraHeaders = {},
                      const QString& from = QStringLiteral("127.0.0.1"));

    QTemporaryDir dir_;
    QString dataDir_;
    QString cert_;
    QString key_;
    // Default TLS settings with the test certificate as CA, shared by fetch and raw_fetch.
    QSslConfiguration tls_;
    std::unique_ptr<ServerProcess> server_;
    std::unique_ptr<NginxFront> nginx_;
    QNetworkAccessManager manager_;
};

void ServerBehindNginx::initTestCase()
{
    // Skips the whole class when either tool is missing; cleanupTestCase then finds no server.
    if (nginx_program().isEmpty() || openssl_program().isEmpty())
        QSKIP("nginx or openssl is not installed (scripts/setup.sh installs both for make test)");
    QVERIFY(dir_.isValid());
    QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("data")) &&
            QDir(dir_.path()).mkpath(QStringLiteral("nginx")));
    dataDir_ = dir_.filePath(QStringLiteral("data"));
    QByteArray error;
    // Writes a certificate and key into the temp folder and stores their paths in cert_ and key_.
    QVERIFY2(make_certificate(dir_.path(), cert_, key_, error), error.constData());
    QFile certFile(cert_);
    QVERIFY(certFile.open(QIODevice::ReadOnly));
    tls_ = QSslConfiguration::defaultConfiguration();
    // setCaCertificates replaces the system CAs, so only the test certificate nginx presents is
    // accepted.
    tls_.setCaCertificates(QSslCertificate::fromData(certFile.readAll()));

    QCOMPARE(run_accounts(dataDir_,
                          {QStringLiteral("add"), QStringLiteral("ivan"), Password, QStringLiteral("100")})
                 .exitCode,
             0);
    // The server works on dataDir_; nginx gets a folder of its own, the same data folder to serve
    // files from, the certificate and the server's port for the requests that write.
    server_ = std::make_unique<ServerProcess>(dataDir_);
    QVERIFY2(server_->start(), server_->log().constData());
    nginx_ = std::make_unique<NginxFront>();
    QVERIFY2(nginx_->start({dir_.filePath(QStringLiteral("nginx")), dataDir_, cert_, key_, server_->port()}),
             nginx_->error().constData());

    // What lies in the data folder besides the public files: an invitation's mail in the Maildir, and
    // leftovers of writes next to the files.
    SampleState sample;
    // Game state 2 with invitation set and a second address makes the server put a mail into
    // mail/new, which private_files_are_not_served later tries to fetch.
    sample.gameType = 5;
    sample.gameState = 2;
    sample.gameCode = QStringLiteral("MAILTLS1");
    sample.chatKey = QStringLiteral("M4IL");
    sample.invitation = true;
    sample.address2 = QStringLiteral("friend@example.org");
    QCOMPARE(fetch(info_target(state_text(sample))).status, 200);
    const QDir newMail(dataDir_ + QStringLiteral("/mail/new"));
    // QTRY polls until a mail file shows up or the timeout passes.
    QTRY_VERIFY_WITH_TIMEOUT(!newMail.entryList(QDir::Files).isEmpty(), TimeoutMs);
    // Two files that must never be served, a temporary name and a state name with an extra suffix,
    // both tried in private_files_are_not_served.
    for (const QString& name :
         {QStringLiteral("internet/two/.tmp-AB12CD"), QStringLiteral("internet/two/TLS00001.inf.bak")}) {
        QFile leftover(dataDir_ + QLatin1Char('/') + name);
        QVERIFY(leftover.open(QIODevice::WriteOnly) && leftover.write("leftover text") > 0);
    }
}

void ServerBehindNginx::cleanupTestCase()
{
    // nginx goes first; server_ is null if initTestCase skipped before starting it.
    nginx_.reset();
    if (server_) QVERIFY(server_->stop());
}

Fetched ServerBehindNginx::fetch(const QByteArray& target,
                                 const QList<std::pair<QByteArray, QByteArray>>& headers)
{
    // As the game builds its URLs: the escapes in the query stay as they are.
    const QUrl url(QStringLiteral("https://127.0.0.1:%1").arg(nginx_->https_port()) +
                       QString::fromLatin1(target),
                   QUrl::StrictMode);
    QNetworkRequest request(url);
    request.setSslConfiguration(tls_);
    // Never answered from Qt's cache, so every fetch, the conditional one included, reaches nginx.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    // The reply is owned here and deleted on return.
    std::unique_ptr<QNetworkReply> reply(manager_.get(request));
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    // Either the finished signal or the deadline ends the loop; exec is skipped if the reply had
    // already finished.
    connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(TimeoutMs);
    if (!reply->isFinished()) loop.exec();
    Fetched result;
    // Timed out: status 0 and an empty body.
    if (!reply->isFinished()) return result;
    // Codes below ContentAccessDenied are network and TLS failures; HTTP errors such as 404 are
    // expected by some tests and are not warned about.
    if (reply->error() != QNetworkReply::NoError && reply->error() < QNetworkReply::ContentAccessDenied)
        qWarning() << "fetch" << target << reply->errorString();
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Lets tests check that nginx negotiated HTTP/2.
    result.http2 = reply->attribute(QNetworkRequest::Http2WasUsedAttribute).toBool();
    result.body = reply->readAll();
    for (const auto& [name, value] : reply->rawHeaderPairs())
        result.headers.insert(name.toLower(), value);
    return result;
}

// Unlike fetch, nothing here touches the target, so dot segments and escaped slashes reach nginx
// exactly as written.
Fetched ServerBehindNginx::raw_fetch(quint16 port, const QByteArray& target, const QByteArray& extraHeaders,
                                     const QString& from)
{
    Fetched result;
    QSslSocket socket;
    socket.setSslConfiguration(tls_);
    if (!socket.bind(QHostAddress(from))) return result;
    socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForEncrypted(TimeoutMs)) {
        qWarning() << "raw_fetch" << socket.errorString();
        return result;
    }
    // Each line in extraHeaders must end in CRLF; Connection: close makes nginx end the stream
    // after one reply.
    socket.write("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extraHeaders +
                 "Connection: close\r\n\r\n");
    QByteArray response;
    // Reads until the connection closes or nothing comes within the timeout; the last readAll
    // takes whatever was left buffered.
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(TimeoutMs))
        response += socket.readAll();
    response += socket.readAll();
    const qsizetype headEnd = response.indexOf("\r\n\r\n");
    if (headEnd < 0) return result;
    const QList<QByteArray> lines = response.left(headEnd).split('\n');
    // The second word of the status line, so "HTTP/1.1 404 Not Found" gives 404; a missing word
    // gives 0.
    result.status = lines.value(0).split(' ').value(1).toInt();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines.at(i).indexOf(':');
        // Lines with no name before the colon are skipped; trimmed removes the CR that splitting
        // on LF leaves behind.
        if (colon > 0)
            result.headers.insert(lines.at(i).left(colon).trimmed().toLower(),
                                  lines.at(i).mid(colon + 1).trimmed());
    }
    // The body stays as the raw bytes after the head, with no transfer decoding.
    result.body = response.mid(headEnd + 4);
    return result;
}

void ServerBehindNginx::public_files_as_the_server_sends_them_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::newRow("none page") << QByteArray("/none.html");
    QTest::newRow("Internet records") << QByteArray("/internet/one/records.dat");
    QTest::newRow("rated records") << QByteArray("/vembo/one/records.dat");
}

void ServerBehindNginx::public_files_as_the_server_sends_them()
{
    QFETCH(QByteArray, path);
    // The server's own answer is the reference: nginx serves the file from the data folder and
    // must match its body and Content-Type.
    const HttpResult direct = server_->get(path);
    QCOMPARE(direct.status, 200);
    const Fetched r = fetch(path);
    QCOMPARE(r.status, 200);
    QVERIFY(r.http2);
    QCOMPARE(r.body, direct.body);
    QCOMPARE(r.header("Content-Type"), direct.header("Content-Type"));
    QVERIFY(!r.header("Last-Modified").isEmpty());
    // Asked for afresh every time: the files change with every turn.
    QCOMPARE(r.header("Cache-Control"), QByteArray("no-cache"));
    // Strict-Transport-Security tells browsers to use HTTPS only for the site.
    QVERIFY(r.header("Strict-Transport-Security").startsWith("max-age="));
}

void ServerBehindNginx::upload_then_state_file()
{
    SampleState sample;
    sample.gameType = 5;
    sample.gameCode = QStringLiteral("TLS00001");
    sample.chatKey = QStringLiteral("T1K2");
    // A name with letters only windows-1251 can hold and HTML characters, checked byte for byte
    // below.
    sample.name1 = QStringLiteral("Ґанна Їжак <b>");
    sample.score1 = 17;
    const QString first = state_text(sample);
    const Fetched sent = fetch(info_target(first));
    QCOMPARE(sent.status, 200);
    QVERIFY(sent.http2);
    const QByteArray file = "/internet/two/TLS00001.inf";
    const Fetched r = fetch(file);
    QCOMPARE(r.status, 200);
    QCOMPARE(r.body, to1251(first)); // byte for byte, windows-1251
    QCOMPARE(r.header("Content-Type"), server_->get(file).header("Content-Type"));
    QVERIFY(!r.header("Last-Modified").isEmpty());

    // The next turn, most likely within the same second and of the same size: a client that offers what
    // it has still gets the new turn, never a 304 for the old one.
    sample.board = QStringLiteral("123").repeated(10);
    sample.score1 = 18;
    const QString next = state_text(sample);
    QCOMPARE(fetch(info_target(next)).status, 200);
    // Offers the first reply's Last-Modified and, if nginx sent one, its ETag; the answer must
    // still be 200 with the new text.
    QList<std::pair<QByteArray, QByteArray>> conditions = {{"If-Modified-Since", r.header("Last-Modified")}};
    if (!r.header("ETag").isEmpty()) conditions.append({"If-None-Match", r.header("ETag")});
    const Fetched again = fetch(file, conditions);
    QCOMPARE(again.status, 200);
    QCOMPARE(again.body, to1251(next));
}

void ServerBehindNginx::chat_line_then_chat_page()
{
    SampleState sample;
    // Type 8 is served from /vembo/two; the page name takes the first three letters of the chat
    // key, K3Y from K3Y9.
    sample.gameType = 8;
    sample.gameState = 2;
    sample.gameCode = QStringLiteral("TLSCHAT1");
    sample.chatKey = QStringLiteral("K3Y9");
    QCOMPARE(fetch(info_target(state_text(sample))).status, 200);
    const QByteArray page = "/vembo/two/TLSCHAT1K3Y.html";
    for (const QString& text :
         {QStringLiteral("Привіт крізь TLS & <i>так</i>"), QStringLiteral("Другий рядок")}) {
        // Game type 8 and seat 1, then the game code, key part and sender, then the text between
        // *1* and *2*.
        const QString line = QStringLiteral("81TLSCHAT1K3YОксана*1*") + text + QStringLiteral("*2*");
        QCOMPARE(fetch("/add_msg.php?Code=" + code_escaped(line)).status, 200);
        const Fetched r = fetch(page);
        QCOMPARE(r.status, 200);
        QCOMPARE(r.header("Content-Type"), QByteArray("text/html; charset=utf-8"));
        // The text holds & and tags, so it is looked for in the escaped form the page uses.
        QVERIFY(QString::fromUtf8(r.body).contains(escaped_like_the_page(text)));
        // After each line the page through nginx equals the server's direct answer byte for byte.
        QCOMPARE(r.body, server_->get(page).body);
    }
}

void ServerBehindNginx::account_request_then_account_file()
{
    const QString player = QStringLiteral("TLSPLAY1");
    // A type 7 check under a player code of its own, with ivan's password.
    const QString code = build_account_request(
        {7, AccountOp::Check, player, 0, QStringLiteral("ivan"), Password, QString(), 0});
    QCOMPARE(fetch("/vembo/account.php?Code=" + code_escaped(code)).status, 200);
    const Fetched r = fetch("/vembo/accounts/" + player.toLatin1() + ".account");
    QCOMPARE(r.status, 200);
    // Account files come as plain text.
    QVERIFY(r.header("Content-Type").startsWith("text/plain"));
    const AccountFile file = parse_account_file(from1251(r.body));
    QCOMPARE(file.login, QStringLiteral("ivan"));
    QCOMPARE(file.reply, reply::ScoreOk);
    // The password travels in the query, which the log leaves out.
    QFile log(dir_.filePath(QStringLiteral("nginx/trevonia.log")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray logged = log.readAll();
    // The path is logged but the query holding the password is not.
    QVERIFY(logged.contains("/vembo/account.php"));
    QVERIFY(!logged.contains("Code="));
}

void ServerBehindNginx::missing_files_give_a_page_data()
{
    QTest::addColumn<QByteArray>("path");
    // Each missing file answers 404; a two-player folder has no records file, unlike the
    // one-player folders served above.
    QTest::newRow("state file") << QByteArray("/internet/two/ZZZZZZZZ.inf");
    QTest::newRow("chat page") << QByteArray("/vembo/three/ZZZZZZZZABC.html");
    QTest::newRow("account file") << QByteArray("/vembo/accounts/ZZZZZZZZ.account");
    QTest::newRow("records of a two-player folder") << QByteArray("/internet/two/records.dat");
    QTest::newRow("root") << QByteArray("/");
}

void ServerBehindNginx::missing_files_give_a_page()
{
    QFETCH(QByteArray, path);
    const Fetched r = fetch(path);
    QCOMPARE(r.status, 404);
    // The game takes a page starting with "<" for no reply.
    QVERIFY(r.body.isEmpty() || r.body.startsWith('<'));
}

void ServerBehindNginx::private_files_are_not_served_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QString>("file"); // what must not come back, in the data folder
    const QString db = QStringLiteral("private/accounts.sqlite");
    QTest::newRow("database") << QByteArray("/private/accounts.sqlite") << db;
    QTest::newRow("database, dot segments")
        << QByteArray("/internet/two/../../private/accounts.sqlite") << db;
    QTest::newRow("database, escaped dot segments")
        << QByteArray("/vembo/accounts/%2e%2e/%2e%2e/private/accounts.sqlite") << db;
    QTest::newRow("database, escaped slashes")
        << QByteArray("/internet%2Ftwo%2F..%2F..%2Fprivate%2Faccounts.sqlite") << db;
    QTest::newRow("lock") << QByteArray("/private/server.lock") << QStringLiteral("private/server.lock");
    // A * in either column stands for the first file found in mail/new, filled in by the test.
    QTest::newRow("mail") << QByteArray("/mail/new/") << QStringLiteral("mail/new/*");
    QTest::newRow("mailed invitation") << QByteArray("/mail/new/*") << QStringLiteral("mail/new/*");
    QTest::newRow("half-written file")
        << QByteArray("/internet/two/.tmp-AB12CD") << QStringLiteral("internet/two/.tmp-AB12CD");
    QTest::newRow("state file with a tail")
        << QByteArray("/internet/two/TLS00001.inf.bak") << QStringLiteral("internet/two/TLS00001.inf.bak");
    // No file to compare with; only the absence of a listing is checked.
    QTest::newRow("folder listing") << QByteArray("/internet/two/") << QString();
}

void ServerBehindNginx::private_files_are_not_served()
{
    QFETCH(QByteArray, target);
    QFETCH(QString, file);
    const QDir data(dataDir_);
    // Needs the invitation mail initTestCase waited for; the target and the file name both get its
    // name.
    if (file.endsWith(QLatin1Char('*'))) {
        const QStringList mails = QDir(data.filePath(QStringLiteral("mail/new"))).entryList(QDir::Files);
        QVERIFY(!mails.isEmpty());
        target.replace("*", mails.first().toLatin1());
        file.replace(QLatin1Char('*'), mails.first());
    }
    QByteArray secret;
    if (!file.isEmpty()) {
        QFile kept(data.filePath(file));
        QVERIFY2(kept.open(QIODevice::ReadOnly), qPrintable(file));
        // The first 64 bytes of the file are the sample that must not appear in the reply.
        secret = kept.readAll().left(64);
    }
    // raw_fetch, so dot segments and %2F reach nginx unaltered.
    const Fetched r = raw_fetch(nginx_->https_port(), target);
    // Only client errors pass; a 5xx or a 200 fails with the status in the message.
    QVERIFY2(r.status >= 400 && r.status < 500, QByteArray::number(r.status).constData());
    QVERIFY(r.body.isEmpty() || r.body.startsWith('<'));
    if (!secret.isEmpty()) QVERIFY(!r.body.contains(secret));
    // Index of is the heading of an automatic folder listing.
    QVERIFY(!r.body.contains("Index of"));
}

void ServerBehindNginx::the_server_learns_the_client_address()
{
    // A second nginx from the same file, in front of a catcher instead of the server: the request arrives
    // as sent, naming the address the client really connected from, whatever the client claimed.
    HeadCatcher catcher;
    QVERIFY(catcher.port() != 0);
    // A folder for the second nginx only; the class's nginx keeps running meanwhile.
    QTemporaryDir nginxDir;
    QVERIFY(nginxDir.isValid());
    NginxFront front;
    // Same settings as the main nginx except that the upstream port is the catcher's; front is
    // destroyed before nginxDir and catcher, in reverse order of declaration.
    QVERIFY2(front.start({nginxDir.path(), dataDir_, cert_, key_, catcher.port()}),
             front.error().constData());
    // A target with escapes for Ї, %, + and space, to show nginx passes it on unchanged.
    const QByteArray target = "/info.php?Code=" + code_escaped(QStringLiteral("5*1*Ї%+ x"));
    const Fetched r =
        raw_fetch(front.https_port(), target, "X-Real-IP: 198.51.100.9\r\n", QStringLiteral("127.0.0.2"));
    QCOMPARE(r.status, 200);
    QCOMPARE(r.body, QByteArray("Done"));
    const QByteArray head = catcher.head();
    QVERIFY2(head.startsWith("GET " + target + " HTTP/1.1\r\n"), head.constData());
    QCOMPARE(head.count("\r\nX-Real-IP:"), 1);
    QVERIFY2(head.contains("\r\nX-Real-IP: 127.0.0.2\r\n"), head.constData());
    // Host is sent once, not duplicated on the way through.
    QCOMPARE(head.count("\r\nHost:"), 1);
}

void ServerBehindNginx::plain_http_is_sent_to_tls()
{
    // A state file uploaded in upload_then_state_file; the redirect must not carry its content.
    const QByteArray target = "/internet/two/TLS00001.inf";
    const HttpResult r = http_get(nginx_->http_port(), target);
    // 301 with a Location on https that ends in the same target.
    QCOMPARE(r.status, 301);
    QVERIFY2(r.header("Location").startsWith("https://"), r.header("Location").constData());
    QVERIFY(r.header("Location").endsWith(target));
    QVERIFY(!r.body.contains("TLS00001"));
}

QTEST_GUILESS_MAIN(ServerBehindNginx)
#include "test_server_behind_nginx.moc"
