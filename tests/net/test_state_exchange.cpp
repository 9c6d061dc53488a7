// The game's state on its way to the server and back: what each type uploads, what reading it back
// takes and keeps, how a network game starts from the server's copy, and the bytes on the wire.
#include "net_fixture.h"

#include "game/file_fields.h"
#include "net/chat_line.h"

#include <QRegularExpression>
#include <QTest>

using namespace trevonia;

namespace {

// Every character windows-1251 holds that a player can type.
QString all_1251_characters()
{
    // Every byte from 0x20 to 0xFF is decoded. The result is kept only when it is one character
    // that both fits1251 and is_plain_text accept.
    QString out;
    for (int b = 0x20; b <= 0xFF; ++b) {
        const QString c = from1251(QByteArray(1, char(b)));
        if (c.size() == 1 && fits1251(c) && is_plain_text(c)) out += c;
    }
    return out;
}

} // namespace

class StateExchange : public QObject {
    Q_OBJECT
private slots:
    void an_upload_carries_the_state_data();
    void an_upload_carries_the_state();
    void reading_a_one_player_game_back_data();
    void reading_a_one_player_game_back();
    void continuing_a_one_player_game_shows_the_servers_board();
    void no_reply_ends_the_start_of_a_one_player_game();
    void a_chat_key_stays_with_its_game_data();
    void a_chat_key_stays_with_its_game();
    void every_1251_character_reaches_the_server_unchanged();
    void server_records_data();
    void server_records();
};

void StateExchange::an_upload_carries_the_state_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("seat");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<int>("sentSeat");
    QTest::addColumn<QString>("sentCode");
    QTest::addColumn<int>("length");
    // sentSeat is 0 in the multi-player rows and 1 in the one-player rows, and length is the exact
    // size each upload text must have.
    QTest::newRow("two players, seat 2") << 5 << 2 << InviterCode << true << 0 << InviterCode << 276;
    QTest::newRow("three players, seat 3") << 9 << 3 << InviterCode << true << 0 << InviterCode << 276;
    QTest::newRow("one player keeps its seat") << 4 << 1 << FriendCode << true << 1 << FriendCode << 272;
    // A type 7 slot with an all-zero code is uploaded under the player's own code.
    QTest::newRow("a fresh one-player slot goes under the player's code")
        << 7 << 1 << QStringLiteral("00000000") << true << 1 << FriendCode << 272;
    // A network game whose code is still all zeros is not uploaded.
    QTest::newRow("a game nobody started is not sent")
        << 5 << 1 << QStringLiteral("00000000") << false << 0 << QString() << 0;
    QTest::newRow("a local game is not sent") << 2 << 1 << FriendCode << false << 0 << QString() << 0;
}

void StateExchange::an_upload_carries_the_state()
{
    QFETCH(int, type);
    QFETCH(int, seat);
    QFETCH(QString, code);
    QFETCH(bool, sent);
    NetFixture f(type, seat);
    // server_state is only asked for network types; for the local type 2 it borrows type 5's
    // state, and GameType is then overwritten.
    Slot s = server_state(is_game_type(type) && game_type(type).network ? type : 5);
    s.GameType = type;
    s.GameCode = code;
    // One-player slots carry no chat key.
    if (is_one_player(type)) s.ChatKey.clear();
    s.Score2 = 17;
    f.save_local(s, seat);
    f.net.Send_Game_Info(f.g);

    QCOMPARE(f.uploads().size(), sent ? 1 : 0);
    // Each upload repaints the network view once.
    QCOMPARE(f.netView.repaints, sent ? 1 : 0);
    // The slot keeps the local seat whatever the upload says.
    QCOMPARE(f.saved().MySeat, seat);
    if (!sent) return;
    QCOMPARE(f.http.requests.first().mode, FetchMode::Text);
    const QString text = f.uploads().first();
    QTEST(int(text.size()), "length");
    const std::optional<Slot> up = parse_state_text(text);
    QVERIFY(up);
    QTEST(up->MySeat, "sentSeat");
    QFETCH(int, sentSeat);
    // The seat is the second character of the upload text.
    QCOMPARE(text.at(1), QChar(u'0' + sentSeat));
    QTEST(up->GameCode, "sentCode");
    // The chat key sent is the one in memory.
    QCOMPARE(up->ChatKey, f.g.ChatKey);
    QCOMPARE(up->Score2, 17);
    QCOMPARE(up->SavedDate, QStringLiteral("13.12.2026"));
    QCOMPARE(up->SavedTime, QStringLiteral("10:20:30"));
}

void StateExchange::reading_a_one_player_game_back_data()
{
    QTest::addColumn<QString>("reply"); // "state", "nothing", "page", "damaged"
    QTest::addColumn<bool>("goesOn");
    QTest::addColumn<bool>("taken");
    QTest::newRow("the server's state") << QStringLiteral("state") << true << true;
    // Only a missing reply stops the game; a page or a damaged state lets it go on with the local
    // state.
    QTest::newRow("no reply") << QStringLiteral("nothing") << false << false;
    QTest::newRow("no state file") << QStringLiteral("page") << true << false;
    QTest::newRow("a damaged state") << QStringLiteral("damaged") << true << false;
}

void StateExchange::reading_a_one_player_game_back()
{
    QFETCH(QString, reply);
    QFETCH(bool, goesOn);
    QFETCH(bool, taken);
    NetFixture f(4, 1);
    Slot local = server_state(4);
    local.GameCode = QStringLiteral("00000000");
    local.Score1 = 5;
    local.BoardText = local.TurnBoardText = board({"R....."});
    f.save_local(local, 1);

    Slot server = server_state(4);
    // The server's BoardText and TurnBoardText differ, so the checks show that Board is built from
    // BoardText while TurnBoardText is copied as it is.
    server.MySeat = 0;
    server.Score1 = 42;
    server.BoardText = board({"......", ".G...."});
    server.TurnBoardText = board({"B.....", ".G....", "", "", "....RR"});
    const QString path = state_path(server);
    // A one-player Internet state lives under the player's code in the internet/one folder.
    QCOMPARE(path, QStringLiteral("internet/one/FRIEND22.inf"));
    if (reply == QStringLiteral("state")) f.reply_state(server);
    if (reply == QStringLiteral("page")) f.http.reply_text(path, QStringLiteral("<html>404</html>"));
    // A damaged state is the first 100 characters of a valid state text.
    if (reply == QStringLiteral("damaged")) f.http.reply_text(path, build_state_text(server).left(100));
    // The slot text is captured so the end of the test can show that reading back writes nothing.
    const QString slotBefore = f.slot_text();

    QCOMPARE(f.net.Read_Game_Internet(f.g), goesOn);

    QCOMPARE(f.paths(), QStringList{path});
    QCOMPARE(f.dialogs.warnings.size(), goesOn ? 0 : 1);
    QCOMPARE(f.netView.backToStart, goesOn ? 0 : 1);
    if (!goesOn)
        QCOMPARE(f.dialogs.warnings.first(),
                 QStringLiteral("Неможливо прочитати результати гри!\nПеревірте з'єднання з Інтернет або "
                                "почніть гру знову..."));
    QCOMPARE(f.g.Score1, taken ? 42 : 5);
    QCOMPARE(f.g.TurnBoardText, taken ? server.TurnBoardText : local.TurnBoardText);
    QCOMPARE(f.g.Board, board_from(taken ? QStringList{"......", ".G...."} : QStringList{"R....."}));
    // The seat and the code are the local ones; nothing is written.
    QCOMPARE(f.g.MySeat, 1);
    QCOMPARE(f.g.GameCode, QStringLiteral("00000000"));
    QCOMPARE(f.slot_text(), slotBefore);
}

void StateExchange::continuing_a_one_player_game_shows_the_servers_board()
{
    NetFixture f(4, 1);
    Slot local = server_state(4);
    local.Score1 = 8;
    local.BoardText = board({"RR....", "", "", "", "....GB"});
    local.TurnBoardText = board({"RR....", "", "..B...", "", "G...GB"});
    f.save_local(local, 1);
    // The server's copy equals the local one except for the score, so only the score can reveal
    // where the state was read from.
    Slot server = local;
    server.Score1 = 9;
    f.reply_state(server);

    f.flow.new_game();

    // The board the player left, with the last turn's new balloons, and the server's score.
    QCOMPARE(f.g.Board, board_from({"RR....", "", "..B...", "", "G...GB"}));
    QCOMPARE(f.g.Score1, 9);
    QVERIFY(f.dialogs.warnings.isEmpty());
    QCOMPARE(f.paths(), QStringList{QStringLiteral("internet/one/FRIEND22.inf")});
}

void StateExchange::no_reply_ends_the_start_of_a_one_player_game()
{
    NetFixture f(7, 1);
    Slot local = server_state(7);
    local.BoardText = local.TurnBoardText = board({"RR...."});
    f.save_local(local, 1);

    // Without a server reply, a one-player rated game does not start.
    f.flow.new_game();

    QCOMPARE(f.dialogs.warnings.size(), 1);
    QCOMPARE(f.netView.backToStart, 1);
    // The start window takes over: the game window is not set up for the game.
    QCOMPARE(f.view.players, 0);
    QVERIFY(f.netView.pages.isEmpty());
    QCOMPARE(f.view.redraws, 0);
}

void StateExchange::a_chat_key_stays_with_its_game_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("reply"); // "state", "page" or "nothing"
    QTest::addColumn<QString>("serverKey");
    QTest::addColumn<QString>("chatPage");
    QTest::newRow("a three-player game the server knows")
        << 6 << QStringLiteral("state") << QStringLiteral("WXYZ")
        << QStringLiteral("internet/three/INVITER1WXY.html");
    // With no reply the key stays empty and the chat falls back to none.html.
    QTest::newRow("a three-player game the server cannot tell")
        << 6 << QStringLiteral("nothing") << QString() << QStringLiteral("none.html");
    QTest::newRow("a one-player network game whose file is missing")
        << 4 << QStringLiteral("page") << QString() << QStringLiteral("none.html");
}

// The player comes from a game of another type whose key was ABCD.
void StateExchange::a_chat_key_stays_with_its_game()
{
    QFETCH(int, type);
    QFETCH(QString, reply);
    QFETCH(QString, serverKey);
    QFETCH(QString, chatPage);
    // Only network multi-player types show a chat page, and they play as seat 2 here.
    const bool chat = is_network_multi_player(type);
    NetFixture f(type, chat ? 2 : 1);
    Slot local = server_state(type);
    local.BoardText = local.TurnBoardText = board({"R.B...", "", "", "", "G....."});
    // The local slot has no key, so only the server's copy can provide one.
    local.ChatKey.clear();
    f.save_local(local, f.g.MySeat);
    Slot server = local;
    server.ChatKey = serverKey;
    if (reply == QStringLiteral("state")) f.reply_state(server);
    if (reply == QStringLiteral("page"))
        f.http.reply_text(state_path(server), QStringLiteral("<html>404</html>"));
    // none.html is served so that the fallback page fetch finds an answer.
    f.http.reply_text(QStringLiteral("none.html"), QStringLiteral("<html>none</html>"));
    // ABCD is left over from another game and must not survive new_game.
    f.g.ChatKey = QStringLiteral("ABCD");

    f.flow.new_game();

    QCOMPARE(f.g.ChatKey, serverKey);
    // Sending chat is enabled only when the game has a key.
    QCOMPARE(f.view.sendEnabled, !serverKey.isEmpty());
    QCOMPARE(f.net.chat_page_path(), chatPage);
    // The chat page is fetched only for network multi-player types.
    QCOMPARE(f.paths().contains(chatPage), chat);
    // Starting a game uploads nothing.
    QVERIFY(f.uploads().isEmpty());
    // A turn's upload carries no other game's key.
    f.net.Send_Game_Info(f.g);
    QCOMPARE(f.uploads().size(), 1);
    QCOMPARE(parse_state_text(f.uploads().first())->ChatKey, serverKey);
}

void StateExchange::every_1251_character_reaches_the_server_unchanged()
{
    const QString all = all_1251_characters();
    QCOMPARE(all.size(), 0xFF - 0x20 + 1 - 2); // all but DEL and the unassigned 0x98
    // The wire form may hold only ASCII letters, digits and percent escapes written with capital
    // hex digits.
    const QRegularExpression wire(QStringLiteral("\\A(?:[A-Za-z0-9]|%[0-9A-F]{2})*\\z"));

    // Through the names and addresses of uploaded states, 30 characters to a field, no blank at an end.
    QString rest = QString(all).remove(u' ');
    NetFixture f(5, 2);
    Slot s = server_state(5);
    f.save_local(s, 2);
    // Each round fills the five fields with 30 characters each from what remains, so one round
    // carries 150 characters; fields past the end get shorter or empty text.
    while (!rest.isEmpty()) {
        QString* fields[] = {&f.g.PlayerName1, &f.g.PlayerName2, &f.g.PlayerName3, &f.g.InviteAddress2,
                             &f.g.InviteAddress3};
        for (QString* field : fields) {
            *field = rest.left(30);
            rest.remove(0, 30);
        }
        const QStringList names = {f.g.PlayerName1, f.g.PlayerName2, f.g.PlayerName3, f.g.InviteAddress2,
                                   f.g.InviteAddress3};
        f.http.requests.clear();
        f.net.Send_Game_Info(f.g);
        QCOMPARE(f.http.requests.size(), 1);
        const QString path = f.http.requests.first().path;
        // Everything after the Code= prefix must match the wire pattern, and the path is printed
        // when it does not.
        QVERIFY2(wire.match(path.mid(QStringLiteral("info.php?Code=").size())).hasMatch(), qPrintable(path));
        // Parsing the Code value back must restore all five fields exactly.
        const std::optional<Slot> up = parse_state_text(code_value(path));
        QVERIFY(up);
        QCOMPARE((QStringList{up->PlayerName1, up->PlayerName2, up->PlayerName3, up->InviteAddress2,
                              up->InviteAddress3}),
                 names);
    }

    // Through a chat line, spaces and all.
    f.g.PlayerName2 = QStringLiteral("Тарас «Ґедзь» №1");
    f.http.requests.clear();
    QCOMPARE(f.net.Command2_Click(all), ChatSend::Sent);
    const QString path = f.http.requests.first().path;
    QVERIFY(path.startsWith(QStringLiteral("add_msg.php?Code=")));
    QVERIFY2(wire.match(path.mid(QStringLiteral("add_msg.php?Code=").size())).hasMatch(), qPrintable(path));
    // The chat line carries type 5, seat 2, the inviter code, key K3Y, the sender's name and the
    // text trimmed at both ends.
    QCOMPARE(code_value(path),
             build_chat_line({5, 2, InviterCode, QStringLiteral("K3Y"), f.g.PlayerName2, all.trimmed()}));
}

// Only the one-player network types have a records table on the server, Internet games in
// internet/one and rated games in vembo/one.
void StateExchange::server_records_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("path");
    QTest::newRow("Internet, one player") << 4 << QStringLiteral("internet/one/records.dat");
    QTest::newRow("rated, one player") << 7 << QStringLiteral("vembo/one/records.dat");
    QTest::newRow("normal, one player") << 1 << QString();
    QTest::newRow("Internet, two players") << 5 << QString();
}

void StateExchange::server_records()
{
    QFETCH(int, type);
    QFETCH(QString, path);
    NetFixture f(type, 1);
    // A reply is registered even under an empty path, so an empty fetched-paths list proves no
    // request was made.
    f.http.reply_text(path, QStringLiteral("table"));
    QCOMPARE(f.net.server_records(type), path.isEmpty() ? QString() : QStringLiteral("table"));
    QCOMPARE(f.paths(), path.isEmpty() ? QStringList{} : QStringList{path});
    // No reply reads as no table.
    f.http.replies.clear();
    QCOMPARE(f.net.server_records(type), QString());
}

QTEST_GUILESS_MAIN(StateExchange)
#include "test_state_exchange.moc"
