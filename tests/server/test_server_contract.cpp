// Every request the game makes of its server, over loopback against a real trevonia-server process.
#include "../support/played_game.h"
#include "server_harness.h"

#include "game/text1251.h"
#include "outcome/records_text.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <thread>

using namespace trevonia;
using namespace trevonia::test;

namespace {

// A state is uploaded as a GET of /info.php, with the escaped state text as its Code.
QByteArray info_target(const QString& state)
{
    return "/info.php?Code=" + code_escaped(state);
}
// A chat line is sent the same way, as the Code of a GET of /add_msg.php.
QByteArray chat_target(const QString& line)
{
    return "/add_msg.php?Code=" + code_escaped(line);
}

// "Sun, 13 Dec 2026 00:30:07 GMT"
QDateTime http_time(const QByteArray& header)
{
    // mid(5) drops the weekday and its comma and space, so "Sun, 13 Dec 2026 00:30:07 GMT" becomes
    // "13 Dec 2026 00:30:07 GMT". The C locale makes "Dec" parse whatever the system language. A
    // missing or malformed header gives an invalid QDateTime, which the callers check.
    QDateTime t = QLocale::c().toDateTime(QString::fromLatin1(header.mid(5)),
                                          QStringLiteral("dd MMM yyyy HH:mm:ss 'GMT'"));
    // The text is in GMT; without this the parsed time would be read as local time.
    t.setTimeZone(QTimeZone::utc());
    return t;
}

// A body that does not parse gives an empty list. Then rows.value(i) yields a default RecordRow
// and comparisons fail visibly instead of crashing.
QList<RecordRow> records(const HttpResult& r)
{
    const auto rows = parse_records_text(from1251(r.body));
    return rows ? *rows : QList<RecordRow>{};
}

} // namespace

// One server process and one temporary directory serve every slot, so each test uses game codes of
// its own.
class ServerContract : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void public_files_data();
    void public_files();
    void missing_files_give_a_page_data();
    void missing_files_give_a_page();
    void state_upload_is_served_back_data();
    void state_upload_is_served_back();
    void finished_games_enter_the_records_once_data();
    void finished_games_enter_the_records_once();
    void chat_page_grows_with_escaped_lines();
    void chat_needs_a_known_game_data();
    void chat_needs_a_known_game();
    void two_clients_upload_the_same_game_at_once();
    void many_clients_at_once();

private:
    QTemporaryDir dir_;
    std::unique_ptr<ServerProcess> server_;
};

void ServerContract::initTestCase()
{
    QVERIFY(dir_.isValid());
    server_ = std::make_unique<ServerProcess>(dir_.path());
    QVERIFY2(server_->start(), server_->log().constData());
}

void ServerContract::cleanupTestCase()
{
    // A clean SIGTERM: the process ends by itself with status 0.
    QVERIFY(server_->stop());
    // Besides status 0, the server must have logged its stop.
    QVERIFY(server_->log().contains("stopped"));
}

void ServerContract::public_files_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("type");
    QTest::newRow("none page") << QByteArray("/none.html") << QByteArray("text/html");
    QTest::newRow("Internet records") << QByteArray("/internet/one/records.dat") << QByteArray("text/plain");
    QTest::newRow("rated records") << QByteArray("/vembo/one/records.dat") << QByteArray("text/plain");
}

void ServerContract::public_files()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, type);
    const HttpResult r = server_->get(path);
    QVERIFY(r.ok);
    QCOMPARE(r.status, 200);
    // Compared by prefix, since the header may go on with parameters after the type.
    QVERIFY(r.header("Content-Type").startsWith(type));
    QVERIFY2(http_time(r.header("Last-Modified")).isValid(), r.header("Last-Modified").constData());
    if (path.endsWith(".dat")) {
        // Created with ten blank rows of score 0 in the text form the game parses.
        QVERIFY(r.body.startsWith(">*<"));
        QCOMPARE(r.body.count(">*<"), 21);
        QCOMPARE(parse_records_text(from1251(r.body)), std::optional(blank_records()));
    } else {
        QVERIFY(r.body.startsWith('<'));
    }
}

void ServerContract::missing_files_give_a_page_data()
{
    QTest::addColumn<QByteArray>("path");
    // No game with code ZZZZZZZZ is ever uploaded, so these names can never exist.
    QTest::newRow("state file") << QByteArray("/internet/two/ZZZZZZZZ.inf");
    QTest::newRow("chat page") << QByteArray("/vembo/three/ZZZZZZZZABC.html");
    QTest::newRow("account file") << QByteArray("/vembo/accounts/ZZZZZZZZ.account");
    QTest::newRow("unknown folder") << QByteArray("/other/ZZZZZZZZ.inf");
    // A records table is served under the one-player folders, as the rows of public_files show,
    // but not under a two-player folder.
    QTest::newRow("records of a two-player folder") << QByteArray("/internet/two/records.dat");
    QTest::newRow("root") << QByteArray("/");
}

void ServerContract::missing_files_give_a_page()
{
    QFETCH(QByteArray, path);
    const HttpResult r = server_->get(path);
    QVERIFY(r.ok);
    QCOMPARE(r.status, 404);
    QVERIFY(r.body.startsWith('<'));
}

void ServerContract::state_upload_is_served_back_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("folder");
    // Game types 4 to 9 map to the six folders, in this order.
    QTest::newRow("Internet, one player") << 4 << QByteArray("internet/one/");
    QTest::newRow("Internet, two players") << 5 << QByteArray("internet/two/");
    QTest::newRow("Internet, three players") << 6 << QByteArray("internet/three/");
    QTest::newRow("rated, one player") << 7 << QByteArray("vembo/one/");
    QTest::newRow("rated, two players") << 8 << QByteArray("vembo/two/");
    QTest::newRow("rated, three players") << 9 << QByteArray("vembo/three/");
}

void ServerContract::state_upload_is_served_back()
{
    QFETCH(int, type);
    QFETCH(QByteArray, folder);
    SampleState sample;
    sample.gameType = type;
    sample.gameCode = QStringLiteral("S%1T0KLMN").arg(type);
    // Types 4 and 7 are the one-player rows, and only they get no chat key.
    sample.chatKey = type == 4 || type == 7 ? QString() : QStringLiteral("Q7RS");
    // Letters outside Latin-1, plus markup, so the byte-for-byte check also covers the
    // windows-1251 encoding and shows that the state is stored as sent.
    sample.name1 = QStringLiteral("Ґанна Їжак <b>");
    sample.score1 = 40 + type;
    const QString first = state_text(sample);
    QVERIFY(server_->get(info_target(first)).status == 200);
    const QByteArray file = "/" + folder + sample.gameCode.toLatin1() + ".inf";
    HttpResult r = server_->get(file);
    QCOMPARE(r.status, 200);
    QCOMPARE(r.body, to1251(first)); // byte for byte, windows-1251
    QVERIFY(r.header("Content-Type").startsWith("text/plain"));
    QVERIFY2(http_time(r.header("Last-Modified")).isValid(), r.header("Last-Modified").constData());

    // The next turn replaces it.
    sample.board = QStringLiteral("123").repeated(10);
    sample.score1 += 10;
    const QString next = state_text(sample);
    QCOMPARE(server_->get(info_target(next)).status, 200);
    r = server_->get(file);
    QCOMPARE(r.body, to1251(next));
}

void ServerContract::finished_games_enter_the_records_once_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("table");
    QTest::newRow("Internet") << 4 << QByteArray("/internet/one/records.dat");
    QTest::newRow("rated") << 7 << QByteArray("/vembo/one/records.dat");
}

void ServerContract::finished_games_enter_the_records_once()
{
    QFETCH(int, type);
    QFETCH(QByteArray, table);
    // Plays a whole game and uploads each of its states in order. QCOMPARE returns from the
    // function it is in, so it sits in an immediately called void lambda. A failure is recorded
    // and skips that upload's check only, and play can still return the game.
    auto play = [&](const QString& code, unsigned seed, const QString& name) {
        const PlayedGame game = play_network_game(type, code, seed, name);
        for (const QString& state : game.uploads)
            [&] { QCOMPARE(server_->get(info_target(state)).status, 200); }();
        return game;
    };
    const PlayedGame first = play(QStringLiteral("REC%1AAAA").arg(type), 2, QStringLiteral("Богдан"));
    QVERIFY(first.score1 > 0);
    QList<RecordRow> rows = records(server_->get(table));
    // The first finished game takes the top row; the row after it stays blank.
    QCOMPARE(rows.value(0), (RecordRow{QStringLiteral("Богдан"), first.score1}));
    QCOMPARE(rows.value(1), RecordRow{});

    // The same finished state uploaded again is the same game.
    QCOMPARE(server_->get(info_target(first.uploads.last())).status, 200);
    QCOMPARE(records(server_->get(table)), rows);

    // The next finished game takes its own place.
    const PlayedGame second = play(QStringLiteral("REC%1BBBB").arg(type), 4, QStringLiteral("Ярина"));
    QVERIFY(second.score1 > 0);
    rows = records(server_->get(table));
    const RecordRow bohdan{QStringLiteral("Богдан"), first.score1};
    const RecordRow yaryna{QStringLiteral("Ярина"), second.score1};
    // Rows are ordered by score, higher first. On equal scores the test expects the earlier game
    // to keep the upper place.
    QCOMPARE(rows.mid(0, 2), second.score1 > first.score1 ? (QList<RecordRow>{yaryna, bohdan})
                                                          : (QList<RecordRow>{bohdan, yaryna}));
    QCOMPARE(rows.value(2), RecordRow{});

    // Running states, finished games of two players, reports without a place and finished games the
    // server never saw played change nothing.
    SampleState sample;
    sample.gameType = type;
    sample.gameCode = QStringLiteral("REC%1CCCC").arg(type);
    sample.gameState = 1;
    sample.score1 = 999;
    // Each of these uploads is for a code that was never played through. The table is compared
    // once, after all four.
    QCOMPARE(server_->get(info_target(state_text(sample))).status, 200);
    sample.gameState = 7;
    QCOMPARE(server_->get(info_target(state_text(sample))).status, 200);
    SampleState two = sample;
    // The next type up is the two-player one of the same kind, so it needs a chat key.
    two.gameType = type + 1;
    two.chatKey = QStringLiteral("ABCD");
    QCOMPARE(server_->get(info_target(state_text(two))).status, 200);
    sample.gameState = 0;
    sample.score1 = 0;
    QCOMPARE(server_->get(info_target(state_text(sample))).status, 200);
    QCOMPARE(records(server_->get(table)), rows);
}

void ServerContract::chat_page_grows_with_escaped_lines()
{
    SampleState sample;
    sample.gameType = 8;
    sample.gameState = 2;
    sample.gameCode = QStringLiteral("CHAT0001");
    sample.chatKey = QStringLiteral("K3Y9");
    sample.invitation = true;
    sample.address2 = QStringLiteral("friend@example.org");
    QCOMPARE(server_->get(info_target(state_text(sample))).status, 200);
    // The page name is the game code followed by the first three characters of the chat key, as
    // K3Y9 and CHAT0001K3Y show.
    const QByteArray page = "/vembo/two/CHAT0001K3Y.html";
    QCOMPARE(server_->get(page).status, 404); // created by the first line

    // Each line names the game and key part CHAT0001K3Y. The second line carries markup and quotes
    // to check escaping.
    const QStringList lines = {
        QStringLiteral("84CHAT0001K3YComputer*1*Чекаю на цікаву гру!*2*"),
        QStringLiteral("81CHAT0001K3Y<i>Злий</i>*1*<script>alert('x')</script> & \"так\"*2*"),
        QStringLiteral("82CHAT0001K3YОксана*1*Третій рядок*2*"),
    };
    QDateTime previous;
    QList<QByteArray> etags;
    for (const QString& line : lines) {
        const HttpResult sent = server_->get(chat_target(line));
        QCOMPARE(sent.status, 200);
        const HttpResult r = server_->get(page);
        QCOMPARE(r.status, 200);
        QVERIFY(r.header("Content-Type").startsWith("text/html"));
        // The stamp a client polls never runs ahead of the server's clock nor goes back; the ETag tells
        // every line apart, even within one second.
        const QDateTime stamp = http_time(r.header("Last-Modified"));
        QVERIFY(stamp.isValid());
        // Last-Modified may not be later than the Date of the same answer.
        QVERIFY2(stamp <= http_time(r.header("Date")), r.header("Last-Modified").constData());
        if (previous.isValid()) QVERIFY2(stamp >= previous, r.header("Last-Modified").constData());
        previous = stamp;
        QVERIFY(!r.header("ETag").isEmpty());
        QVERIFY2(!etags.contains(r.header("ETag")), r.header("ETag").constData());
        etags.append(r.header("ETag"));
        // The reply to the line already carries the page's new stamp, as far as the clock allows.
        const QDateTime sentStamp = http_time(sent.header("Last-Modified"));
        // The stamp in the reply to the line must not be later than the page's stamp read right
        // after it.
        QVERIFY(sentStamp.isValid() && sentStamp <= stamp);
    }
    const QByteArray body = server_->get(page).body;
    QVERIFY(body.startsWith('<'));
    // The chat page is UTF-8, unlike the windows-1251 state and records files.
    QVERIFY(body.contains("<meta charset=\"utf-8\">"));
    const QString html = QString::fromUtf8(body);
    QVERIFY(!html.contains(QStringLiteral("<script>")));
    QVERIFY(!html.contains(QStringLiteral("<i>")));
    QVERIFY(html.contains(
        QStringLiteral("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;так&quot;")));
    QVERIFY(html.contains(QStringLiteral("&lt;i&gt;Злий&lt;/i&gt;")));
    // Newest line first, so it is visible without scrolling.
    const qsizetype newest = html.indexOf(QStringLiteral("Третій рядок"));
    const qsizetype oldest = html.indexOf(QStringLiteral("Чекаю на цікаву гру!"));
    // The newest line appears first, and neither line is at position 0, where the page's markup
    // begins.
    QVERIFY(newest > 0 && oldest > newest);
    QVERIFY(html.indexOf(QStringLiteral("Computer")) > 0);

    // A line of blanks adds nothing.
    QCOMPARE(server_->get(chat_target(QStringLiteral("81CHAT0001K3YP*1*   *2*"))).status, 200);
    QCOMPARE(server_->get(page).body, body);
}

void ServerContract::chat_needs_a_known_game_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QByteArray>("page");
    // Each line fails to match the game KNOWN001 with key ABCD, so neither the line nor its page
    // may be created.
    QTest::newRow("no such game") << QStringLiteral("51NOGAME00ABCP*1*hi*2*")
                                  << QByteArray("/internet/two/NOGAME00ABC.html");
    QTest::newRow("wrong key") << QStringLiteral("51KNOWN001XXXP*1*hi*2*")
                               << QByteArray("/internet/two/KNOWN001XXX.html");
    QTest::newRow("folder of another type")
        << QStringLiteral("61KNOWN001ABCP*1*hi*2*") << QByteArray("/internet/three/KNOWN001ABC.html");
}

void ServerContract::chat_needs_a_known_game()
{
    QFETCH(QString, line);
    QFETCH(QByteArray, page);
    SampleState sample;
    sample.gameType = 5;
    sample.gameCode = QStringLiteral("KNOWN001");
    sample.chatKey = QStringLiteral("ABCD");
    // The game exists first, so a 404 can come only from the line's own mismatch.
    QCOMPARE(server_->get(info_target(state_text(sample))).status, 200);
    QCOMPARE(server_->get(chat_target(line)).status, 404);
    QCOMPARE(server_->get(page).status, 404);
}

void ServerContract::two_clients_upload_the_same_game_at_once()
{
    // Two seats keep uploading the same game and adding chat lines to it at the same moment.
    SampleState a;
    a.gameType = 6;
    a.gameCode = QStringLiteral("RACE0001");
    a.chatKey = QStringLiteral("RC01");
    a.name1 = QStringLiteral("Перший");
    a.score1 = 11;
    SampleState b = a;
    b.name1 = QStringLiteral("Другий гравець з довгим ім'ям");
    b.score1 = 22222;
    b.board = QStringLiteral("321").repeated(10);
    const QString textA = state_text(a);
    const QString textB = state_text(b);
    QCOMPARE(server_->get(info_target(textA)).status, 200);

    constexpr int Rounds = 40;
    const quint16 port = server_->port();
    // Failures from both threads are counted here and checked after the joins, so every QTest
    // check runs on the test's own thread.
    std::atomic<int> failures{0};
    auto client = [&](const QString& state, int seat) {
        for (int i = 0; i < Rounds; ++i) {
            if (http_get(port, info_target(state)).status != 200) ++failures;
            // The text "рядок seat-round" is unique per seat and round, so every line can be found
            // on the page afterwards.
            const QString line = QStringLiteral("6%1RACE0001RC0P%1*1*рядок %1-%2*2*").arg(seat).arg(i);
            if (http_get(port, chat_target(line)).status != 200) ++failures;
        }
    };
    std::thread first(client, textA, 1);
    std::thread second(client, textB, 2);
    first.join();
    second.join();
    QCOMPARE(failures.load(), 0);

    // The file is one upload or the other, never a mixture.
    const QByteArray stored = server_->get("/internet/three/RACE0001.inf").body;
    QVERIFY(stored == to1251(textA) || stored == to1251(textB));
    // No line was lost to a concurrent rewrite of the page.
    const QString html = QString::fromUtf8(server_->get("/internet/three/RACE0001RC0.html").body);
    for (int seat = 1; seat <= 2; ++seat) {
        for (int i = 0; i < Rounds; ++i)
            QVERIFY2(html.contains(QStringLiteral("рядок %1-%2<").arg(seat).arg(i)),
                     qPrintable(QString::number(i)));
    }
    // Temporary files never stay behind.
    const QStringList leftovers =
        QDir(dir_.filePath(QStringLiteral("internet/three")))
            .entryList(QStringList{QStringLiteral(".tmp-*")}, QDir::Files | QDir::Hidden);
    QVERIFY2(leftovers.isEmpty(), qPrintable(leftovers.join(QLatin1Char(' '))));
}

void ServerContract::many_clients_at_once()
{
    SampleState sample;
    sample.gameType = 4;
    sample.gameCode = QStringLiteral("MANY0001");
    const QString text = state_text(sample);
    QCOMPARE(server_->get(info_target(text)).status, 200);
    // 24 clients of 20 reads each: all 480 answers must be complete and carry the whole file.
    constexpr int Clients = 24;
    constexpr int Requests = 20;
    const quint16 port = server_->port();
    std::atomic<int> good{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < Clients; ++c) {
        clients.emplace_back([&] {
            for (int i = 0; i < Requests; ++i) {
                const HttpResult r = http_get(port, "/internet/one/MANY0001.inf");
                if (r.ok && r.status == 200 && r.body == to1251(text)) ++good;
            }
        });
    }
    for (std::thread& t : clients)
        t.join();
    QCOMPARE(good.load(), Clients * Requests);
}

QTEST_GUILESS_MAIN(ServerContract)
#include "test_server_contract.moc"
