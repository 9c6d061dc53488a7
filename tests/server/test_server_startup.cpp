// One server per address and per data folder: a second server on a taken port or folder ends at once
// with status 1 and says why, the uploads keep landing in the first one's folder, and both are free again
// once the first has ended, however it ended.
#include "server_harness.h"

#include "game/text1251.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace trevonia;
using namespace trevonia::test;

namespace {

// The text a client would upload for game `code` at `score`; the tests compare what a server
// serves, after `to1251`, against it.
QString upload(const QString& code, int score = 0)
{
    return state_text(two_player_game(code, score));
}

// Another program listening on a loopback port chosen by the system, with or without sharing it.
class OtherListener {
public:
    // The address is zeroed, so its port is 0 and the system picks one; `getsockname` then reads
    // that port back. If the bind, the listen or the read-back fails, `port_` stays 0, and every
    // test checks for that before it uses the port.
    explicit OtherListener(bool sharesPort)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int one = 1;
        // `SO_REUSEPORT` only counts when it is set before `bind`, so it has to come first.
        if (sharesPort) ::setsockopt(fd_, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // `getsockname` reads this length in and writes it back, so it must start at the size of
        // the buffer.
        socklen_t length = sizeof address;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(fd_, 8) == 0 && ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port_ = ntohs(address.sin_port);
    }
    // The port stays taken for as long as the object lives; the tests keep it alive until after
    // the refused server has exited.
    ~OtherListener() { ::close(fd_); }
    quint16 port() const { return port_; }

private:
    int fd_ = -1;
    // 0 means no port was obtained.
    quint16 port_ = 0;
};

} // namespace

// For each slot with a matching `_data` slot, QTest runs the test once per row added there.
class ServerStartup : public QObject {
    Q_OBJECT
private slots:
    void a_taken_port_is_refused_data();
    void a_taken_port_is_refused();
    void a_second_server_on_the_port_takes_no_uploads();
    void a_data_folder_serves_one_server();
    void stored_turns_survive_a_kill();
    void port_and_folder_are_free_once_the_server_ended_data();
    void port_and_folder_are_free_once_the_server_ended();
};

void ServerStartup::a_taken_port_is_refused_data()
{
    QTest::addColumn<bool>("sharesPort");
    QTest::newRow("a plain listener") << false;
    // The way our own loops listen: the kernel would let a second server of the same user join it.
    QTest::newRow("a listener sharing its port") << true;
}

void ServerStartup::a_taken_port_is_refused()
{
    QFETCH(bool, sharesPort);
    // This is declared before the server so the port is taken for the whole of the server's
    // attempt to start.
    const OtherListener other(sharesPort);
    QVERIFY(other.port() != 0);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The third argument points the server at the taken port instead of letting it choose one.
    ServerProcess server(dir.filePath(QStringLiteral("data")), {}, other.port());
    QVERIFY(!server.start());
    QCOMPARE(server.wait_for_exit(), 1);
    QVERIFY2(
        server.log().contains(QStringLiteral("127.0.0.1:%1 is already in use").arg(other.port()).toUtf8()),
        server.log().constData());
    // Refused before it touched anything.
    QVERIFY(!QDir(dir.filePath(QStringLiteral("data"))).exists());
}

void ServerStartup::a_second_server_on_the_port_takes_no_uploads()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString firstData = dir.filePath(QStringLiteral("first"));
    const QString secondData = dir.filePath(QStringLiteral("second"));
    // No port is given, so the test reads the one in use back with `first.port()`.
    ServerProcess first(firstData);
    QVERIFY2(first.start(), first.log().constData());
    ServerProcess second(secondData, {}, first.port());
    QVERIFY(!second.start());
    QCOMPARE(second.wait_for_exit(), 1);
    const QByteArray line = QStringLiteral("127.0.0.1:%1 is already in use").arg(first.port()).toUtf8();
    QVERIFY2(second.log().contains(line), second.log().constData());
    // The refusal is the only line the second server logs.
    QCOMPARE(second.log().count('\n'), 1);

    // Had the second joined the port, the kernel would have handed it about half of these.
    for (int i = 0; i < 30; ++i) {
        // The codes run PORT0000 to PORT0029: 4 digits, base 10, padded with zeros.
        const QString code = QStringLiteral("PORT%1").arg(i, 4, 10, QLatin1Char('0'));
        QCOMPARE(first.get(upload_target(two_player_game(code))).status, 200);
        // Each upload must be answered and then served by the first server, so none of them went
        // to the second.
        QVERIFY2(first.get("/internet/two/" + code.toLatin1() + ".inf").status == 200, qPrintable(code));
    }
    // The second server never created its data folder.
    QVERIFY(!QDir(secondData).exists());
    QVERIFY(first.stop());
}

void ServerStartup::stored_turns_survive_a_kill()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString data = dir.filePath(QStringLiteral("data"));
    // The same path serves as the URL and, appended to `data`, as the file on disk.
    auto file_of = [](int game) {
        return QStringLiteral("/internet/two/KILL%1.inf").arg(game, 4, 10, QLatin1Char('0'));
    };
    {
        ServerProcess server(data);
        QVERIFY2(server.start(), server.log().constData());
        // 3 turns × 20 games makes 60 uploads. Each game's last score is 300 + game (game 7 →
        // 307), and that is what the restarted server must hold.
        for (int turn = 1; turn <= 3; ++turn)
            for (int game = 0; game < 20; ++game) {
                const QString code = QStringLiteral("KILL%1").arg(game, 4, 10, QLatin1Char('0'));
                QCOMPARE(server.get(upload_target(two_player_game(code, turn * 100 + game))).status, 200);
            }
        // Answered, so stored, though the files on disk are written only later: nothing may be lost.
        server.kill();
    }
    // This start succeeds only if the killed process left the folder free.
    ServerProcess again(data);
    QVERIFY2(again.start(), again.log().constData());
    for (int game = 0; game < 20; ++game) {
        const QString code = QStringLiteral("KILL%1").arg(game, 4, 10, QLatin1Char('0'));
        // This is turn 3's state in the encoding the server stores and serves.
        const QByteArray expected = to1251(upload(code, 300 + game));
        QCOMPARE(again.get(file_of(game).toLatin1()).body, expected);
        // Reading the disk directly shows the restart wrote the files, not just that it serves
        // them from memory.
        QFile written(data + file_of(game));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), expected);
    }
    QVERIFY(again.log().contains("after an unclean stop"));
    QVERIFY(again.stop());
    // After an orderly stop no journal file is left in `private`.
    QVERIFY(QDir(data + QStringLiteral("/private")).entryList({QStringLiteral("*.journal")}).isEmpty());
}

void ServerStartup::a_data_folder_serves_one_server()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Here the temporary directory itself is the data folder.
    ServerProcess first(dir.path());
    QVERIFY2(first.start(), first.log().constData());
    QCOMPARE(first.get(upload_target(two_player_game(QStringLiteral("FOLDER01")))).status, 200);
    // Comparing against this after the refused start shows the second server changed nothing in
    // the folder.
    const QMap<QString, QByteArray> before = snapshot(dir.path());

    ServerProcess second(dir.path());
    QVERIFY(!second.start());
    QCOMPARE(second.wait_for_exit(), 1);
    const QByteArray log = second.log();
    QVERIFY2(
        log.contains("the data folder " + QDir(dir.path()).absolutePath().toUtf8() + " is already in use"),
        log.constData());
    // The refusal names the process that holds the folder.
    QVERIFY2(log.contains(QStringLiteral("(process %1)").arg(first.pid()).toUtf8()), log.constData());
    QCOMPARE(snapshot(dir.path()), before);
    // The first server goes on serving after the refusal.
    QCOMPARE(first.get("/internet/two/FOLDER01.inf").status, 200);
    QVERIFY(first.stop());
}

void ServerStartup::port_and_folder_are_free_once_the_server_ended_data()
{
    QTest::addColumn<bool>("crash");
    QTest::newRow("stopped") << false;
    QTest::newRow("killed") << true;
}

void ServerStartup::port_and_folder_are_free_once_the_server_ended()
{
    QFETCH(bool, crash);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A fixed port lets the second server ask for exactly the port the first one used; 0 means
    // none was found.
    const quint16 port = unused_fixed_port();
    QVERIFY(port != 0);
    // This is built before any server runs, so it can be compared with what the later server
    // serves.
    const QString state = upload(QStringLiteral("AGAIN001"));
    {
        ServerProcess first(dir.path(), {}, port);
        QVERIFY2(first.start(), first.log().constData());
        // Connections the server closed leave the port in TIME_WAIT; the next server starts regardless.
        QCOMPARE(first.get("/info.php?Code=" + code_escaped(state)).status, 200);
        QCOMPARE(first.get("/none.html").status, 200);
        if (crash)
            first.kill();
        else
            QVERIFY(first.stop());
    }
    ServerProcess next(dir.path(), {}, port);
    QVERIFY2(next.start(), next.log().constData());
    // The new server must get the very same port, not another one.
    QCOMPARE(next.port(), port);
    const HttpResult served = next.get("/internet/two/AGAIN001.inf");
    QCOMPARE(served.status, 200);
    // The stored game survives both kinds of ending, in the same encoding as when it was uploaded.
    QCOMPARE(served.body, to1251(state));
    QVERIFY(next.stop());
}

QTEST_GUILESS_MAIN(ServerStartup)
#include "test_server_startup.moc"
