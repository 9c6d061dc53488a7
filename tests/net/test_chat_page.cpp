// The chat page of a network game: its address, the chat timer's reloads and sending a line.
#include "net_fixture.h"

#include "game/settings.h"
#include "net/chat_line.h"

#include <QTest>

using namespace trevonia;

namespace {
// The chat page of type 5 for InviterCode and GameKey: only three key characters follow the eight
// of the code.
const QString ChatPage = QStringLiteral("internet/two/INVITER1K3Y.html");
// The page the game uses when it has no chat page to show.
const QString NonePage = QStringLiteral("none.html");
} // namespace

class ChatPageTest : public QObject {
    Q_OBJECT
private slots:
    void the_page_address_data();
    void the_page_address();
    void a_chat_tick_data();
    void a_chat_tick();
    void sending_a_line_data();
    void sending_a_line();
};

void ChatPageTest::the_page_address_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("path");
    // Types 5 and 6 use the internet folders and 8 and 9 the vembo ones; the player count chooses
    // two or three.
    QTest::newRow("two players") << 5 << InviterCode << GameKey << ChatPage;
    QTest::newRow("three players") << 6 << InviterCode << GameKey
                                   << QStringLiteral("internet/three/INVITER1K3Y.html");
    QTest::newRow("rated, two players")
        << 8 << InviterCode << GameKey << QStringLiteral("vembo/two/INVITER1K3Y.html");
    QTest::newRow("rated, three players")
        << 9 << InviterCode << GameKey << QStringLiteral("vembo/three/INVITER1K3Y.html");
    // A missing key, a missing code, the all-zero code and a one-player type each give none.html.
    QTest::newRow("no key") << 5 << InviterCode << QString() << NonePage;
    QTest::newRow("no code") << 5 << QString() << GameKey << NonePage;
    QTest::newRow("the placeholder code") << 5 << QStringLiteral("00000000") << GameKey << NonePage;
    QTest::newRow("a one-player game") << 4 << InviterCode << GameKey << NonePage;
}

void ChatPageTest::the_page_address()
{
    QFETCH(int, type);
    QFETCH(QString, code);
    QFETCH(QString, key);
    QFETCH(QString, path);
    NetFixture f(type);
    f.g.GameCode = code;
    f.g.ChatKey = key;
    QCOMPARE(f.net.chat_page_path(), path);
    // The fourth character of the key is the friends' secret: never part of the address.
    if (path != NonePage && type == 5) QCOMPARE(path.size(), 29);
    // The page is scripted in every row, so the requests show whether the type fetches it at all.
    f.http.reply_text(path, QStringLiteral("<p>page</p>"));
    f.net.open_chat_page(f.g);
    // The stored address is the base plus the path, whether or not the page is fetched.
    QCOMPARE(f.g.ChatPageUrl, ServerBase() + path);
    // Only multi-player network types fetch the page; the others show one empty page.
    const bool fetched = is_network_multi_player(type);
    QCOMPARE(f.paths(), fetched ? QStringList{path} : QStringList{});
    QCOMPARE(f.netView.pages, QStringList{fetched ? QStringLiteral("<p>page</p>") : QString()});
}

void ChatPageTest::a_chat_tick_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("serverKey"); // empty: the server has no such game
    QTest::addColumn<bool>("shownBefore");  // the page was opened with the stamp "Mon, 01"
    QTest::addColumn<QString>("stamp");     // the page's stamp at the tick
    QTest::addColumn<bool>("executing");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QString>("shown"); // the page shown at the tick, empty for none
    QTest::addColumn<bool>("send");

    // The state file the tick reads when the game has no key, to learn the key from the server.
    const QString read = QStringLiteral("internet/two/INVITER1.inf");
    const QString first = QStringLiteral("Mon, 01"), second = QStringLiteral("Mon, 02");
    QTest::newRow("no key, no game on the server: none.html")
        << InviterCode << QString() << QString() << false << first << false << QStringList{read, NonePage}
        << NonePage << false;
    QTest::newRow("none.html already shown") << InviterCode << QString() << QString() << true << first
                                             << false << QStringList{read, NonePage} << QString() << false;
    // For the all-zero code no state is read, and none.html is fetched directly.
    QTest::newRow("the placeholder code: nothing to read")
        << QStringLiteral("00000000") << QString() << QString() << false << first << false
        << QStringList{NonePage} << NonePage << false;
    // A key learned from the server leads straight to the chat page and enables sending.
    QTest::newRow("the key is learned from the server")
        << InviterCode << QString() << GameKey << false << first << false << QStringList{read, ChatPage}
        << ChatPage << true;
    // With the stamp unchanged, the page is fetched but not shown again.
    QTest::newRow("stamp unchanged: no reload") << InviterCode << GameKey << GameKey << true << first << false
                                                << QStringList{ChatPage} << QString() << true;
    QTest::newRow("stamp changed: the page is shown") << InviterCode << GameKey << GameKey << true << second
                                                      << false << QStringList{ChatPage} << ChatPage << true;
    // While a transfer runs, the tick fetches nothing; sending stays enabled because the key is
    // known.
    QTest::newRow("a transfer runs: nothing is fetched")
        << InviterCode << GameKey << GameKey << true << second << true << QStringList{} << QString() << true;
}

void ChatPageTest::a_chat_tick()
{
    QFETCH(QString, code);
    QFETCH(QString, key);
    QFETCH(QString, serverKey);
    QFETCH(bool, shownBefore);
    QFETCH(QString, stamp);
    QFETCH(bool, executing);
    QFETCH(QString, shown);
    NetFixture f(5);
    Slot local = server_state(5);
    local.GameCode = code;
    local.ChatKey = key;
    f.save_local(local, 2);
    // With serverKey empty, no state is scripted, so reading the state behaves as if the server
    // has no such game.
    if (!serverKey.isEmpty()) {
        Slot server = local;
        server.ChatKey = serverKey;
        f.reply_state(server);
    }
    // The two pages carry different stamps, so the test can tell which page set ChatPageStamp.
    f.http.reply_text(NonePage, QStringLiteral("<p>none</p>"), QStringLiteral("Sun, 00"));
    f.http.reply_text(ChatPage, QStringLiteral("<p>chat</p>"), QStringLiteral("Mon, 01"));
    // Opening the page first records the stamp "Mon, 01". The requests and pages are then cleared,
    // so only the tick's own work is checked.
    if (shownBefore) {
        f.net.open_chat_page(f.g);
        f.http.requests.clear();
        f.netView.pages.clear();
    }
    // The chat page is scripted again with the row's stamp; a stamp equal to the recorded one
    // means no reload.
    f.http.reply_text(ChatPage, QStringLiteral("<p>chat</p>"), stamp);
    // The fake reports a transfer in progress.
    f.http.running = executing;

    f.net.Timer7_Timer();

    QTEST(f.paths(), "requests");
    // A transfer still running is left alone.
    QCOMPARE(f.http.running, executing);
    const QString body = shown == NonePage ? QStringLiteral("<p>none</p>") : QStringLiteral("<p>chat</p>");
    QCOMPARE(f.netView.pages, shown.isEmpty() ? QStringList{} : QStringList{body});
    if (!shown.isEmpty()) QCOMPARE(f.g.ChatPageStamp, shown == NonePage ? QStringLiteral("Sun, 00") : stamp);
    QTEST(f.view.sendEnabled, "send");
    // The address is refreshed whenever the tick is not skipped for a running transfer.
    if (!executing) QCOMPARE(f.g.ChatPageUrl, ServerBase() + f.net.chat_page_path());
    // A chat tick never uploads the game's state.
    QVERIFY(f.uploads().isEmpty());
}

void ChatPageTest::sending_a_line_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("line"); // what reaches the server, for a line sent
    const int sent = int(ChatSend::Sent);
    // The line that reaches the server holds the game code, three key characters and the player's
    // name, then the text between its markers.
    QTest::newRow("a line") << GameKey << QStringLiteral("Привіт усім!") << sent
                            << QStringLiteral("52INVITER1K3YТарас*1*Привіт усім!*2*");
    // Blanks around the text are trimmed before it is sent.
    QTest::newRow("blanks around it go")
        << GameKey << QStringLiteral("   добре  ") << sent << QStringLiteral("52INVITER1K3YТарас*1*добре*2*");
    QTest::newRow("spaces only") << GameKey << QStringLiteral("     ") << int(ChatSend::Nothing) << QString();
    QTest::newRow("nothing typed") << GameKey << QString() << int(ChatSend::Nothing) << QString();
    // Without a key there is no page to send to, so nothing is sent.
    QTest::newRow("no key yet") << QString() << QStringLiteral("Привіт") << int(ChatSend::Nothing)
                                << QString();
    // A letter windows-1251 lacks refuses the whole line.
    QTest::newRow("a letter windows-1251 lacks")
        << GameKey << QStringLiteral("Cześć") << int(ChatSend::NotIn1251) << QString();
    QTest::newRow("a balloon sign") << GameKey << QStringLiteral("Ура 🎈") << int(ChatSend::NotIn1251)
                                    << QString();
    // Exactly ChatTextLimit characters are sent; one more is refused as too long.
    QTest::newRow("as long as the server keeps")
        << GameKey << QString(ChatTextLimit, u'ї') << sent
        << QStringLiteral("52INVITER1K3YТарас*1*") + QString(ChatTextLimit, u'ї') + QStringLiteral("*2*");
    QTest::newRow("one character more")
        << GameKey << QString(ChatTextLimit + 1, u'ї') << int(ChatSend::TooLong) << QString();
}

void ChatPageTest::sending_a_line()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(int, result);
    QFETCH(QString, line);
    NetFixture f(5);
    Slot local = server_state(5);
    local.ChatKey = key;
    f.save_local(local, 2);
    f.http.reply_text(ChatPage, QStringLiteral("<p>chat</p>"), QStringLiteral("Mon, 02"));

    QCOMPARE(int(f.net.Command2_Click(text)), result);

    // A refused or empty line sends nothing and shows nothing.
    if (result != int(ChatSend::Sent)) {
        QVERIFY(f.http.requests.isEmpty());
        QVERIFY(f.netView.pages.isEmpty());
        return;
    }
    QCOMPARE(f.http.requests.size(), 2);
    QVERIFY(f.http.requests[0].path.startsWith(QStringLiteral("add_msg.php?Code=")));
    // The reply to add_msg.php is ignored; the reload that follows shows the result.
    QCOMPARE(f.http.requests[0].mode, FetchMode::Ignore);
    QCOMPARE(code_value(f.http.requests[0].path), line);
    // What was sent parses back as a chat line.
    QVERIFY(parse_chat_line(line));
    // The page is reloaded at once, and the chat timer does not show it again.
    QCOMPARE(f.http.requests[1].path, ChatPage);
    QCOMPARE(f.netView.pages, QStringList{QStringLiteral("<p>chat</p>")});
    // The reload recorded the stamp "Mon, 02", so this tick sees the same stamp and does not show
    // the page again.
    f.net.Timer7_Timer();
    QCOMPARE(f.netView.pages.size(), 1);
}

QTEST_GUILESS_MAIN(ChatPageTest)
#include "test_chat_page.moc"
