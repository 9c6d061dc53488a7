// What clients can leave on the server's disk: an address starts only so many games and chat pages an
// hour (its games still update), a chat page stays small whatever is said on it, games nobody touched for
// the set time leave at start with nothing else, and half-written files of a crashed run are gone.
#include "server_harness.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>

using namespace trevonia;
using namespace trevonia::test;

namespace {

QByteArray chat_target(const QString& code, const QString& text)
{
    return "/add_msg.php?Code=" + code_escaped(QStringLiteral("51") + code + QStringLiteral("KEYP*1*") +
                                               text + QStringLiteral("*2*"));
}

// A GET sent through a local front that names the client in X-Real-IP.
int get_from(quint16 port, const QByteArray& client, const QByteArray& target)
{
    const Exchange exchange = http_exchange(
        port,
        "GET " + target + " HTTP/1.1\r\nHost: test\r\nX-Real-IP: " + client + "\r\nConnection: close\r\n\r\n",
        {true});
    return exchange.responses.size() == 1 && exchange.responses.first().ok ? exchange.responses.first().status
                                                                           : -1;
}

bool set_age(const QString& path, int daysAgo)
{
    const time_t when = ::time(nullptr) - time_t(daysAgo) * 24 * 3600;
    const timespec times[2] = {{when, 0}, {when, 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

bool write_file(const QString& path, const QByteArray& bytes, int daysAgo)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return false;
    file.close();
    return set_age(path, daysAgo);
}

} // namespace

class ServerDisk : public QObject {
    Q_OBJECT
private slots:
    void an_address_starts_few_games_and_pages();
    void a_chat_page_keeps_its_size();
    void old_games_expire_at_start_data();
    void old_games_expire_at_start();
};

void ServerDisk::an_address_starts_few_games_and_pages()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString data = dir.filePath(QStringLiteral("data"));
    ServerProcess server(data, {QStringLiteral("--new-per-hour"), QStringLiteral("3")});
    QVERIFY2(server.start(), server.log().constData());
    const quint16 port = server.port();
    const QByteArray a = "198.51.100.1", b = "198.51.100.2";
    auto state_file = [&](const QString& code) {
        return data + QStringLiteral("/internet/two/") + code + ".inf";
    };
    auto page_file = [&](const QString& code) {
        return data + QStringLiteral("/internet/two/") + code + "KEY.html";
    };

    for (const QString& code :
         {QStringLiteral("AAAA0001"), QStringLiteral("AAAA0002"), QStringLiteral("AAAA0003")})
        QCOMPARE(get_from(port, a, upload_target(two_player_game(code))), 200);
    QCOMPARE(get_from(port, a, upload_target(two_player_game(QStringLiteral("AAAA0004")))), 429);
    QVERIFY(!QFile::exists(state_file(QStringLiteral("AAAA0004"))));
    // Its games go on, and others still start theirs.
    QCOMPARE(get_from(port, a, upload_target(two_player_game(QStringLiteral("AAAA0001"), 77))), 200);
    QVERIFY(server.get("/internet/two/AAAA0001.inf").body.contains("    77"));
    QCOMPARE(get_from(port, b, upload_target(two_player_game(QStringLiteral("BBBB0001")))), 200);
    // A neighbour in the same IPv6 network is the same client; another network is not.
    for (const QString& code :
         {QStringLiteral("CCCC0001"), QStringLiteral("CCCC0002"), QStringLiteral("CCCC0003")})
        QCOMPARE(get_from(port, "2001:db8:1:2::1", upload_target(two_player_game(code))), 200);
    QCOMPARE(get_from(port, "2001:db8:1:2::99", upload_target(two_player_game(QStringLiteral("CCCC0004")))),
             429);
    QCOMPARE(get_from(port, "2001:db8:1:3::1", upload_target(two_player_game(QStringLiteral("CCCC0004")))),
             200);

    // Chat pages the same way: a fourth new page is refused, lines on its pages and others' pages are not.
    for (const QString& code :
         {QStringLiteral("AAAA0001"), QStringLiteral("AAAA0002"), QStringLiteral("AAAA0003")})
        QCOMPARE(get_from(port, a, chat_target(code, QStringLiteral("привіт"))), 200);
    QCOMPARE(get_from(port, a, chat_target(QStringLiteral("BBBB0001"), QStringLiteral("привіт"))), 429);
    QVERIFY(!QFile::exists(page_file(QStringLiteral("BBBB0001"))));
    QCOMPARE(get_from(port, a, chat_target(QStringLiteral("AAAA0001"), QStringLiteral("ще"))), 200);
    QCOMPARE(get_from(port, b, chat_target(QStringLiteral("BBBB0001"), QStringLiteral("привіт"))), 200);
    QVERIFY(QFile::exists(page_file(QStringLiteral("BBBB0001"))));
    QVERIFY(server.stop());
}

void ServerDisk::a_chat_page_keeps_its_size()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ServerProcess server(dir.filePath(QStringLiteral("data")));
    QVERIFY2(server.start(), server.log().constData());
    QCOMPARE(server.get(upload_target(two_player_game(QStringLiteral("TALK0001")))).status, 200);
    // The longest line there is, made longer still by escaping: 500 ampersands.
    const QString longest(500, QLatin1Char('&'));
    for (int i = 0; i < 40; ++i)
        QCOMPARE(server.get(chat_target(QStringLiteral("TALK0001"), longest)).status, 200);
    QCOMPARE(server.get(chat_target(QStringLiteral("TALK0001"), QStringLiteral("останнє"))).status, 200);
    const HttpResult page = server.get("/internet/two/TALK0001KEY.html");
    QCOMPARE(page.status, 200);
    // 32 KiB of lines and the page around them.
    QVERIFY2(page.body.size() < 34 * 1024, QByteArray::number(page.body.size()).constData());
    QVERIFY(page.body.contains(QStringLiteral("останнє").toUtf8()));
    QVERIFY(page.body.contains("&amp;&amp;"));
    QVERIFY(server.stop());
}

void ServerDisk::old_games_expire_at_start_data()
{
    QTest::addColumn<QString>("days");
    QTest::addColumn<QStringList>("gone");

    // Ages in days: OLD1 (state 100, page 100), OLD2 (state 100, no page), TALK (state 100, page 1:
    // still played), NEW1 (state 1), the page of a game long gone (100).
    const QStringList old = {
        QStringLiteral("internet/two/OLD10001.inf"), QStringLiteral("internet/two/OLD10001KEY.html"),
        QStringLiteral("vembo/three/OLD20001.inf"), QStringLiteral("internet/three/GONE0001KEY.html")};
    QTest::newRow("30 days") << QStringLiteral("30") << old;
    QTest::newRow("by default (90 days)") << QString() << old;
    QTest::newRow("never") << QStringLiteral("0") << QStringList();
}

void ServerDisk::old_games_expire_at_start()
{
    QFETCH(QString, days);
    QFETCH(QStringList, gone);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString data = dir.filePath(QStringLiteral("data"));
    {
        // The folder as a server leaves it: records tables, "none.html", the account database.
        ServerProcess first(data);
        QVERIFY2(first.start(), first.log().constData());
        QVERIFY(first.stop());
    }
    const QByteArray state = state_text(two_player_game(QStringLiteral("X"))).toLatin1();
    struct Aged {
        QString path;
        int days;
    };
    const QList<Aged> files = {
        {QStringLiteral("internet/two/OLD10001.inf"), 100},
        {QStringLiteral("internet/two/OLD10001KEY.html"), 100},
        {QStringLiteral("vembo/three/OLD20001.inf"), 100},
        {QStringLiteral("internet/two/TALK0001.inf"), 100},
        {QStringLiteral("internet/two/TALK0001KEY.html"), 1},
        {QStringLiteral("internet/two/NEW10001.inf"), 1},
        {QStringLiteral("internet/three/GONE0001KEY.html"), 100},
        {QStringLiteral("vembo/accounts/PLAYER01.account"), 400},
    };
    for (const Aged& file : files)
        QVERIFY(write_file(data + u'/' + file.path, state, file.days));
    const QStringList kept = {QStringLiteral("none.html"), QStringLiteral("vembo/one/records.dat"),
                              QStringLiteral("internet/one/records.dat"),
                              QStringLiteral("private/accounts.sqlite")};
    for (const QString& path : kept) {
        QVERIFY2(QFile::exists(data + u'/' + path), qPrintable(path));
        QVERIFY(set_age(data + u'/' + path, 400));
    }
    // What a run that crashed left half-written beside its files.
    const QStringList leftovers = {QStringLiteral(".tmp-a1B2c3"), QStringLiteral("internet/two/.tmp-x9Y8z7"),
                                   QStringLiteral("vembo/accounts/.tmp-QQQQQQ"),
                                   QStringLiteral("vembo/one/.tmp-r3c0rd")};
    for (const QString& path : leftovers)
        QVERIFY(write_file(data + u'/' + path, "half", 0));

    QStringList args;
    if (!days.isEmpty()) args << QStringLiteral("--expire-days") << days;
    ServerProcess server(data, args);
    QVERIFY2(server.start(), server.log().constData());
    for (const Aged& file : files)
        QVERIFY2(QFile::exists(data + u'/' + file.path) == !gone.contains(file.path), qPrintable(file.path));
    for (const QString& path : kept)
        QVERIFY2(QFile::exists(data + u'/' + path), qPrintable(path));
    for (const QString& path : leftovers)
        QVERIFY2(!QFile::exists(data + u'/' + path), qPrintable(path));
    // What stays is served, and a game that went can start afresh.
    QCOMPARE(server.get("/internet/two/TALK0001.inf").status, 200);
    QCOMPARE(server.get("/internet/two/OLD10001.inf").status, gone.isEmpty() ? 200 : 404);
    QCOMPARE(server.get(upload_target(two_player_game(QStringLiteral("OLD10001")))).status, 200);
    QVERIFY(server.stop());
}

QTEST_GUILESS_MAIN(ServerDisk)
#include "test_server_disk.moc"
