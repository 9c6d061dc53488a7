// Invitations: the join codes mailed in Ukrainian into a Maildir, or through an SMTP relay; addresses
// checked before mailing; one mail per invitation; a limit on the mails of one player and one address;
// mail a relay has not taken kept in a spool for later, and a relay that hangs never holds up a stop.
#include "server_harness.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace trevonia;
using namespace trevonia::test;

namespace {

SampleState invitation(int type, const QString& code, const QString& key, const QString& to2,
                       const QString& to3 = QStringLiteral(" "))
{
    SampleState sample;
    sample.gameType = type;
    sample.gameState = 2;
    sample.gameCode = code;
    sample.chatKey = key;
    sample.invitation = true;
    sample.name1 = QStringLiteral("Остап");
    sample.address2 = to2;
    sample.address3 = to3;
    return sample;
}

QByteArray upload(ServerProcess& server, const SampleState& sample)
{
    const HttpResult r = server.get("/info.php?Code=" + code_escaped(state_text(sample)));
    return r.status == 200 ? QByteArray("ok") : QByteArray::number(r.status);
}

// The same as sent through a front that names the client `from` in X-Real-IP.
QByteArray upload_from(ServerProcess& server, const SampleState& sample, const QByteArray& from)
{
    const QByteArray request = "GET /info.php?Code=" + code_escaped(state_text(sample)) +
                               " HTTP/1.1\r\nHost: test\r\nX-Real-IP: " + from +
                               "\r\nConnection: close\r\n\r\n";
    const Exchange exchange = http_exchange(server.port(), request, {true});
    if (exchange.responses.size() != 1) return "no answer";
    return exchange.responses.at(0).status == 200 ? QByteArray("ok")
                                                  : QByteArray::number(exchange.responses.at(0).status);
}

bool mailed(const QList<Mail>& mails, const QString& to, const QString& code)
{
    for (const Mail& m : mails) {
        if (m.to == QLatin1Char('<') + to + QLatin1Char('>') && m.body.contains(code) &&
            m.body.contains(QStringLiteral("Остап")) && m.subject.contains(QStringLiteral("Запрошення")))
            return true;
    }
    return false;
}

// Just enough of an SMTP relay to take mail on 127.0.0.1; or one that is busy, or one that hangs.
class FakeRelay : public QObject {
public:
    enum class Mode { Serve, Busy, Silent };
    // Silent: says `greeting` (nothing by default, or the start of a line) and never another byte.
    Mode mode = Mode::Serve;
    QByteArray greeting;
    QTcpServer listener;
    QStringList recipients;
    QList<QByteArray> messages;
    int connections = 0;
    int closed = 0; // connections that said goodbye and are gone

    bool start()
    {
        connect(&listener, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = listener.nextPendingConnection())
                serve(socket);
        });
        return listener.listen(QHostAddress::LocalHost, 0);
    }

private:
    void serve(QTcpSocket* socket)
    {
        auto buffer = std::make_shared<QByteArray>();
        auto data = std::make_shared<QByteArray>();
        auto inData = std::make_shared<bool>(false);
        ++connections;
        if (mode == Mode::Silent) {
            socket->write(greeting);
            return;
        }
        if (mode == Mode::Busy) {
            socket->write("421 busy, try later\r\n");
            socket->disconnectFromHost();
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            return;
        }
        socket->write("220 relay ready\r\n");
        connect(socket, &QTcpSocket::readyRead, this, [=, this] {
            *buffer += socket->readAll();
            qsizetype end;
            while ((end = buffer->indexOf("\r\n")) >= 0) {
                const QByteArray line = buffer->left(end);
                buffer->remove(0, end + 2);
                if (*inData) {
                    if (line == ".") {
                        *inData = false;
                        messages.append(*data);
                        data->clear();
                        socket->write("250 queued\r\n");
                    } else {
                        *data += line + "\r\n";
                    }
                    continue;
                }
                const QByteArray verb = line.left(4).toUpper();
                if (verb == "RCPT")
                    recipients.append(QString::fromLatin1(line.mid(line.indexOf(':') + 1).trimmed()));
                if (verb == "DATA") {
                    *inData = true;
                    socket->write("354 go on\r\n");
                } else if (verb == "QUIT") {
                    socket->write("221 bye\r\n");
                    socket->disconnectFromHost();
                } else {
                    socket->write("250 ok\r\n");
                }
            }
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            ++closed;
            socket->deleteLater();
        });
    }
};

} // namespace

class ServerMail : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void invitation_mails_each_friend_once();
    void bad_addresses_get_no_mail_data();
    void bad_addresses_get_no_mail();
    void mail_dir_option();
    void smtp_relay();
    void mail_flood_data();
    void mail_flood();
    void hanging_relay_data();
    void hanging_relay();
    void busy_relay_tried_again();

private:
    QTemporaryDir dir_;
    std::unique_ptr<ServerProcess> server_;
    QString mail_;
};

void ServerMail::initTestCase()
{
    QVERIFY(dir_.isValid());
    server_ = std::make_unique<ServerProcess>(dir_.path());
    QVERIFY2(server_->start(), server_->log().constData());
    mail_ = dir_.filePath(QStringLiteral("mail")); // the default Maildir of the data folder
}

void ServerMail::cleanupTestCase()
{
    QVERIFY(server_->stop());
}

void ServerMail::invitation_mails_each_friend_once()
{
    // Two players: one friend, seat "2".
    QCOMPARE(upload(*server_, invitation(5, QStringLiteral("INVT0001"), QStringLiteral("WXYZ"),
                                         QStringLiteral("friend@example.org"))),
             "ok");
    QList<Mail> mails = maildir(mail_);
    QCOMPARE(mails.size(), 1);
    QVERIFY(mailed(mails, QStringLiteral("friend@example.org"), QStringLiteral("INVT0001WXY2")));
    QVERIFY(mails.at(0).body.contains(QStringLiteral("Інтернет-гра, два гравці")));

    // The same first state once more, even with a new time in it, is the same invitation.
    QCOMPARE(upload(*server_, invitation(5, QStringLiteral("INVT0001"), QStringLiteral("WXYZ"),
                                         QStringLiteral("friend@example.org"))),
             "ok");
    // A later state of the game (8-character code) mails nobody.
    SampleState running = invitation(5, QStringLiteral("INVT0001"), QStringLiteral("WXYZ"),
                                     QStringLiteral("friend@example.org"));
    running.invitation = false;
    running.gameState = 1;
    QCOMPARE(upload(*server_, running), "ok");
    QCOMPARE(maildir(mail_).size(), 1);

    // Three players of a rated game: seats 2 and 3 by the position of the address.
    QCOMPARE(upload(*server_,
                    invitation(9, QStringLiteral("INVT0002"), QStringLiteral("AB12"),
                               QStringLiteral("second@example.org"), QStringLiteral("third@example.com.ua"))),
             "ok");
    mails = maildir(mail_);
    QCOMPARE(mails.size(), 3);
    QVERIFY(mailed(mails, QStringLiteral("second@example.org"), QStringLiteral("INVT0002AB12")));
    QVERIFY(mailed(mails, QStringLiteral("third@example.com.ua"), QStringLiteral("INVT0002AB13")));

    // A new invitation of the same player (a new key) is mailed again.
    QCOMPARE(upload(*server_, invitation(5, QStringLiteral("INVT0001"), QStringLiteral("Q9Q9"),
                                         QStringLiteral("friend@example.org"))),
             "ok");
    mails = maildir(mail_);
    QCOMPARE(mails.size(), 4);
    QVERIFY(mailed(mails, QStringLiteral("friend@example.org"), QStringLiteral("INVT0001Q9Q2")));
    // The Maildir stays private to the server.
    QCOMPARE(QFile::permissions(mail_) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
}

void ServerMail::bad_addresses_get_no_mail_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("placeholder") << QStringLiteral("ім'я@сайт");
    QTest::newRow("no domain dot") << QStringLiteral("friend@localhost");
    QTest::newRow("no at sign") << QStringLiteral("friend.example.org");
    QTest::newRow("two recipients") << QStringLiteral("a@b.org,c@d.org");
    QTest::newRow("angle brackets") << QStringLiteral("a@b.org>,<c@d.org");
    QTest::newRow("blank inside") << QStringLiteral("a b@example.org");
    QTest::newRow("empty") << QStringLiteral(" ");
    QTest::newRow("HTML") << QStringLiteral("<b>x</b>@example.org");
}

void ServerMail::bad_addresses_get_no_mail()
{
    QFETCH(QString, address);
    const qsizetype before = maildir(mail_).size();
    const SampleState sample = invitation(5, QStringLiteral("BADADDR1"), QStringLiteral("K1K1"), address);
    // The game itself is stored all the same.
    QCOMPARE(upload(*server_, sample), "ok");
    QCOMPARE(server_->get("/internet/two/BADADDR1.inf").status, 200);
    QCOMPARE(maildir(mail_).size(), before);
    // The next upload of the same invitation must not mail it either.
    QCOMPARE(upload(*server_, sample), "ok");
    QCOMPARE(maildir(mail_).size(), before);
}

void ServerMail::mail_dir_option()
{
    QTemporaryDir data;
    const QString elsewhere = data.filePath(QStringLiteral("letters"));
    ServerProcess server(data.filePath(QStringLiteral("d")), {QStringLiteral("--mail-dir"), elsewhere});
    QVERIFY2(server.start(), server.log().constData());
    QCOMPARE(upload(server, invitation(8, QStringLiteral("MDIR0001"), QStringLiteral("ZZZZ"),
                                       QStringLiteral("pal@example.net"))),
             "ok");
    QVERIFY(mailed(maildir(elsewhere), QStringLiteral("pal@example.net"), QStringLiteral("MDIR0001ZZZ2")));
    QVERIFY(server.stop());
}

void ServerMail::smtp_relay()
{
    FakeRelay relay;
    QVERIFY(relay.start());
    QTemporaryDir data;
    ServerProcess server(
        data.path(),
        {QStringLiteral("--smtp"), QStringLiteral("smtp://127.0.0.1:%1").arg(relay.listener.serverPort())});
    QVERIFY2(server.start(), server.log().constData());
    QCOMPARE(upload(server, invitation(6, QStringLiteral("SMTP0001"), QStringLiteral("R2D2"),
                                       QStringLiteral("one@example.org"), QStringLiteral("two@example.org"))),
             "ok");
    QTRY_COMPARE_WITH_TIMEOUT(relay.messages.size(), 2, 60000);
    // The server's mailer waits for the relay's goodbye, and the relay answers only while this thread runs
    // its events: stopping the server before that would keep it waiting for the relay's time-out.
    QTRY_COMPARE_WITH_TIMEOUT(relay.closed, 2, 60000);
    QCOMPARE(relay.recipients,
             (QStringList{QStringLiteral("<one@example.org>"), QStringLiteral("<two@example.org>")}));
    QList<Mail> mails;
    for (const QByteArray& m : relay.messages)
        mails.append(read_mail(m));
    QVERIFY(mailed(mails, QStringLiteral("one@example.org"), QStringLiteral("SMTP0001R2D2")));
    QVERIFY(mailed(mails, QStringLiteral("two@example.org"), QStringLiteral("SMTP0001R2D3")));
    QVERIFY(server.stop());
    QVERIFY(maildir(data.filePath(QStringLiteral("mail"))).isEmpty());
}

void ServerMail::mail_flood_data()
{
    QTest::addColumn<bool>("manyCodes");
    QTest::addColumn<bool>("manyAddresses");
    QTest::newRow("one player from many addresses") << false << true;
    QTest::newRow("many players from one address") << true << false;
    QTest::newRow("one player from one address") << false << false;
}

void ServerMail::mail_flood()
{
    QFETCH(bool, manyCodes);
    QFETCH(bool, manyAddresses);
    QTemporaryDir data;
    // The bound on new games per address would stop the flood of new codes before the mail limit does.
    ServerProcess server(data.path(), {QStringLiteral("--new-per-hour"), QStringLiteral("0")});
    QVERIFY2(server.start(), server.log().constData());
    // Three-player invitations with new keys in turn: each would mail two friends.
    for (int i = 0; i < 200; ++i) {
        const QString code =
            manyCodes ? QStringLiteral("FLD%1").arg(i, 5, 10, QLatin1Char('0')) : QStringLiteral("FLOOD001");
        const QByteArray from =
            manyAddresses ? "198.51.100." + QByteArray::number(i % 250 + 1) : "203.0.113.9";
        const SampleState sample =
            invitation(6, code, i % 2 ? QStringLiteral("AAAA") : QStringLiteral("BBBB"),
                       QStringLiteral("victim@example.org"), QStringLiteral("other@example.org"));
        // Over the limit the game is still stored and goes on.
        QCOMPARE(upload_from(server, sample, from), "ok");
        QCOMPARE(server.get("/internet/three/" + code.toLatin1() + ".inf").status, 200);
    }
    // Ten an hour: five invitations of two mails each.
    QCOMPARE(maildir(data.filePath(QStringLiteral("mail"))).size(), 10);
    QVERIFY(server.stop());
    QVERIFY(server.log().contains("over the hourly mail limit"));
}

void ServerMail::hanging_relay_data()
{
    QTest::addColumn<QByteArray>("greeting");
    QTest::newRow("never a byte") << QByteArray();
    QTest::newRow("half a greeting") << QByteArray("2");
}

void ServerMail::hanging_relay()
{
    QFETCH(QByteArray, greeting);
    FakeRelay hanging;
    hanging.mode = FakeRelay::Mode::Silent;
    hanging.greeting = greeting;
    QVERIFY(hanging.start());
    QTemporaryDir data;
    const QString spool = data.filePath(QStringLiteral("mail/unsent"));
    constexpr int Invitations = 20;
    {
        ServerProcess server(data.path(),
                             {QStringLiteral("--smtp"),
                              QStringLiteral("smtp://127.0.0.1:%1").arg(hanging.listener.serverPort()),
                              QStringLiteral("--mail-limit"), QStringLiteral("1000")});
        QVERIFY2(server.start(), server.log().constData());
        for (int i = 0; i < Invitations; ++i) {
            const QString code = QStringLiteral("HANG%1").arg(i, 4, 10, QLatin1Char('0'));
            QCOMPARE(
                upload(server, invitation(6, code, QStringLiteral("K7K7"), QStringLiteral("a@example.org"),
                                          QStringLiteral("b@example.org"))),
                "ok");
        }
        // The server is in the middle of handing a mail to the relay.
        QTRY_VERIFY_WITH_TIMEOUT(hanging.connections > 0, 60000);
        QElapsedTimer stopping;
        stopping.start();
        QVERIFY2(server.stop(), server.log().constData());
        qInfo("stopped %lld ms after SIGTERM", stopping.elapsed());
        QVERIFY(stopping.elapsed() < 10000);
    }
    // Nothing is lost, and nobody else can read the join codes.
    QCOMPARE(maildir(spool).size(), 2 * Invitations);
    QCOMPARE(QFile::permissions(data.filePath(QStringLiteral("mail"))) &
                 (QFile::ReadOther | QFile::ReadGroup),
             QFile::Permissions());

    // The next server hands the kept mail to a relay that works.
    FakeRelay relay;
    QVERIFY(relay.start());
    ServerProcess server(
        data.path(),
        {QStringLiteral("--smtp"), QStringLiteral("smtp://127.0.0.1:%1").arg(relay.listener.serverPort())});
    QVERIFY2(server.start(), server.log().constData());
    QTRY_COMPARE_WITH_TIMEOUT(relay.messages.size(), 2 * Invitations, 120000);
    QTRY_VERIFY_WITH_TIMEOUT(maildir(spool).isEmpty(), 60000);
    QCOMPARE(relay.recipients.count(QStringLiteral("<a@example.org>")), Invitations);
    QList<Mail> mails;
    for (const QByteArray& m : relay.messages)
        mails.append(read_mail(m));
    QVERIFY(mailed(mails, QStringLiteral("b@example.org"), QStringLiteral("HANG0019K7K3")));
    QTRY_COMPARE_WITH_TIMEOUT(relay.closed, 2 * Invitations, 60000);
    QVERIFY(server.stop());
}

void ServerMail::busy_relay_tried_again()
{
    FakeRelay relay;
    relay.mode = FakeRelay::Mode::Busy;
    QVERIFY(relay.start());
    QTemporaryDir data;
    ServerProcess server(
        data.path(),
        {QStringLiteral("--smtp"), QStringLiteral("smtp://127.0.0.1:%1").arg(relay.listener.serverPort())});
    QVERIFY2(server.start(), server.log().constData());
    QCOMPARE(upload(server, invitation(5, QStringLiteral("BUSY0001"), QStringLiteral("T5T5"),
                                       QStringLiteral("late@example.org"))),
             "ok");
    QTRY_VERIFY_WITH_TIMEOUT(server.log().contains("unsent mail kept"), 60000);
    QCOMPARE(maildir(data.filePath(QStringLiteral("mail/unsent"))).size(), 1);
    relay.mode = FakeRelay::Mode::Serve;
    QTRY_COMPARE_WITH_TIMEOUT(relay.messages.size(), 1, 120000);
    QTRY_COMPARE_WITH_TIMEOUT(relay.closed, 1, 60000);
    QVERIFY(mailed({read_mail(relay.messages.at(0))}, QStringLiteral("late@example.org"),
                   QStringLiteral("BUSY0001T5T2")));
    QTRY_VERIFY_WITH_TIMEOUT(maildir(data.filePath(QStringLiteral("mail/unsent"))).isEmpty(), 60000);
    QVERIFY(server.stop());
}

QTEST_GUILESS_MAIN(ServerMail)
#include "test_server_mail.moc"
