// The game's HTTP client on an https:// ServerBase: through Qt Network's TLS backend to a loopback
// server with a certificate made for the test, trusted only when the test says so.
#include "net/qt_http_client.h"

#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace trevonia;

namespace {

// A loopback HTTPS server that answers every request with the same body.
class TlsServer {
public:
    // The server presents the given certificate and key and never asks the client for one, so
    // whether the handshake succeeds depends only on the client's trust.
    TlsServer(const QSslCertificate& cert, const QSslKey& key)
    {
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(cert);
        config.setPrivateKey(key);
        config.setPeerVerifyMode(QSslSocket::VerifyNone);
        server_.setSslConfiguration(config);
        QObject::connect(&server_, &QTcpServer::pendingConnectionAvailable, &server_, [this] {
            // Drains every connection waiting at once, giving each socket its own read handler.
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // One buffer serves all sockets; bytes pile up until a blank line ends the
                    // headers, and any request body is ignored.
                    input_ += socket->readAll();
                    if (!input_.contains("\r\n\r\n")) return;
                    // Keeps the second space-separated field of the request line, e.g. "GET /x
                    // HTTP/1.1" gives "/x".
                    targets << input_.left(input_.indexOf("\r\n")).split(' ').value(1);
                    input_.clear();
                    // Content-Length 22 counts the 21 visible characters of the body plus its
                    // closing newline.
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=windows-1251\r\n"
                                  "Content-Length: 22\r\n\r\nivan*1**2*Score Ok*3*\n");
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    // Port 0 lets the system pick a free port, which base() reads back through serverPort().
    bool listen() { return server_.listen(QHostAddress::LocalHost, 0); }
    // The host is the IP literal so that it matches the certificate's IP subjectAltName.
    QString base() const { return QStringLiteral("https://127.0.0.1:%1/").arg(server_.serverPort()); }

    // Request targets in arrival order; stays empty when no request line ever arrives.
    QList<QByteArray> targets;

private:
    QSslServer server_;
    QByteArray input_;
};

} // namespace

class HttpsClientTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Without a loaded TLS backend every test in the suite would fail for that reason alone,
        // so the suite stops here with the cause.
        QVERIFY2(QSslSocket::supportsSsl(), "Qt Network has no TLS backend: libssl3 is missing");
        QVERIFY(dir_.isValid());
        // A certificate for 127.0.0.1, made afresh for each run.
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                       QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                       QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                       QStringLiteral("-keyout"), dir_.filePath(QStringLiteral("key.pem")),
                       QStringLiteral("-out"), dir_.filePath(QStringLiteral("cert.pem"))});
        // Waits up to 60000 ms; on failure openssl's standard error becomes the message.
        QVERIFY2(openssl.waitForFinished(60000) && openssl.exitCode() == 0, openssl.readAllStandardError());
        const QList<QSslCertificate> certs =
            QSslCertificate::fromPath(dir_.filePath(QStringLiteral("cert.pem")));
        QCOMPARE(certs.size(), 1);
        cert_ = certs.first();
        QFile keyFile(dir_.filePath(QStringLiteral("key.pem")));
        QVERIFY(keyFile.open(QIODevice::ReadOnly));
        // Read as RSA in the default PEM encoding, matching the rsa:2048 key openssl wrote.
        key_ = QSslKey(&keyFile, QSsl::Rsa);
        QVERIFY(!key_.isNull());
    }

    // The default configuration does not know the self-made certificate, so the handshake fails
    // before any request line is sent: the reply is Failed with no body and the server records no
    // target.
    void an_untrusted_certificate_is_no_server()
    {
        TlsServer server(cert_, key_);
        QVERIFY(server.listen());
        WaitGuard guard;
        QtHttpClient client(guard, server.base());
        const FetchReply reply =
            client.fetch(QStringLiteral("vembo/accounts/AB12CD34.account"), FetchMode::Text);
        QCOMPARE(reply.status, FetchStatus::Failed);
        QVERIFY(reply.body.isEmpty());
        QVERIFY(server.targets.isEmpty());
    }

    void a_trusted_server_answers_over_tls()
    {
        // As a system whose certificate store knows the site's authority.
        QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
        // The original default is kept so it can be put back for the other tests.
        const QSslConfiguration before = trusting;
        // A self-signed certificate serves as its own authority once added.
        trusting.addCaCertificate(cert_);
        QSslConfiguration::setDefaultConfiguration(trusting);
        TlsServer server(cert_, key_);
        QVERIFY(server.listen());
        WaitGuard guard;
        QtHttpClient client(guard, server.base());
        const FetchReply reply =
            client.fetch(QStringLiteral("vembo/accounts/AB12CD34.account"), FetchMode::Text);
        // Restored before any comparison, since a failing QCOMPARE returns at once and would leave
        // the trusting default in place.
        QSslConfiguration::setDefaultConfiguration(before);
        QCOMPARE(reply.status, FetchStatus::Done);
        QCOMPARE(reply.httpStatus, 200);
        QCOMPARE(reply.body, QStringLiteral("ivan*1**2*Score Ok*3*\n"));
        // The base ends in "/" and the path is relative, so the server sees a single leading
        // slash.
        QCOMPARE(server.targets, QList<QByteArray>{"/vembo/accounts/AB12CD34.account"});
    }

private:
    // Only needed while initTestCase runs openssl; the certificate and key are read into memory
    // from it.
    QTemporaryDir dir_;
    QSslCertificate cert_;
    QSslKey key_;
};

QTEST_MAIN(HttpsClientTest)
#include "test_https_client.moc"
