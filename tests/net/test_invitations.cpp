// Inviting friends to a network game and joining one with the code from the mail.
#include "net_fixture.h"

#include "net/chat_line.h"
#include "net/join_code.h"
#include "players/new_game_command.h"

#include <QTest>

using namespace trevonia;

namespace {

// The generator's numbers that make Random_Code_Char give this character.
void push_code_char(ScriptedRandom& random, QChar c)
{
    // Pushes two values per character, in this order: 0.1 for a digit or 0.9 for a letter, then
    // the middle of that character's share of the unit range; '3' gives (3 + 0.5) / 10 = 0.35 and
    // 'K' gives (10 + 0.5) / 26 ≈ 0.404. Letters are counted from capital 'A'.
    const bool digit = c.isDigit();
    random.push(digit ? 0.1 : 0.9);
    random.push(digit ? (c.digitValue() + 0.5) / 10 : (c.unicode() - u'A' + 0.5) / 26);
}

// The cells whose code changed from `before` to `after`, with their new codes.
QMap<QPair<int, int>, int> changed_cells(const BoardGrid& before, const BoardGrid& after)
{
    // Walks the board 1-based, column by column, and keys each differing cell by (x, y); a cell
    // that was emptied also appears, with its new code.
    QMap<QPair<int, int>, int> out;
    for (int x = 1; x <= BoardColumns; ++x)
        for (int y = 1; y <= BoardRows; ++y)
            if (before(x, y) != after(x, y)) out.insert({x, y}, after(x, y));
    return out;
}

} // namespace

// Data-driven Qt test: each *_data slot builds rows, and QtTest runs the slot of the same name
// once per row.
class Invitations : public QObject {
    Q_OBJECT
private slots:
    void an_invitation_data();
    void an_invitation();
    void a_rejected_code_changes_nothing_data();
    void a_rejected_code_changes_nothing();
    void a_two_player_join_data();
    void a_two_player_join();
    void a_three_player_join_data();
    void a_three_player_join();
};

void Invitations::an_invitation_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("address2");
    QTest::addColumn<QString>("address3");
    // Each row is a game type with the friends' addresses; the two-player rows leave the third
    // address empty.
    QTest::newRow("Internet, two players") << 5 << QStringLiteral("taras@poshta.ua") << QString();
    QTest::newRow("Internet, three players")
        << 6 << QStringLiteral("taras@mail.ua") << QStringLiteral("iryna@mail.ua");
    QTest::newRow("rated, two players") << 8 << QStringLiteral("taras@mail.ua") << QString();
    QTest::newRow("rated, three players")
        << 9 << QStringLiteral("taras@mail.ua") << QStringLiteral("iryna@mail.ua");
}

void Invitations::an_invitation()
{
    QFETCH(int, type);
    QFETCH(QString, address2);
    QFETCH(QString, address3);
    // Each row starts from a fresh fixture, so requests, uploads and the saved slot come only from
    // this row.
    NetFixture f(type, 0);
    f.g.PlayerName = QStringLiteral("Оксана");
    f.g.PlayerCode = InviterCode;
    f.g.ChatKey = QStringLiteral("OLD1");
    // prepare_invitation resets the game for the inviter: seat 1, no game code, and the old chat
    // key "OLD1" dropped.
    set_starting_values(f.g, type);
    f.net.prepare_invitation();
    QCOMPARE(f.g.MySeat, 1);
    QVERIFY(f.g.GameCode.isEmpty());
    QVERIFY(f.g.ChatKey.isEmpty());
    // Queues the draws for every character of GameKey, so invite generates exactly that key.
    for (QChar c : GameKey)
        push_code_char(f.random, c);

    f.net.invite(address2, address3);

    // invite makes two requests in order: a text upload of the state, then a request whose reply
    // is ignored.
    QCOMPARE(f.http.requests.size(), 2);
    QCOMPARE(f.http.requests[0].mode, FetchMode::Text);
    const QString first = f.uploads().first();
    // The uploaded state text is exactly StateMaxLength characters long, which parse_state_text
    // then accepts.
    QCOMPARE(first.size(), StateMaxLength);
    const std::optional<Slot> up = parse_state_text(first);
    QVERIFY(up);
    // The server's copy joins code and key into one GameCode and carries seat 0, state 2 and the
    // turn already on seat 2.
    QCOMPARE(up->GameCode, InviterCode + GameKey);
    QCOMPARE(up->ChatKey, GameKey);
    QCOMPARE(up->MySeat, 0);
    QCOMPARE(up->GameState, 2);
    QCOMPARE(up->LastPlayer, 1);
    QCOMPARE(up->CurrentPlayer, 2);
    QCOMPARE(up->PlayerName1, QStringLiteral("Оксана"));
    QCOMPARE(up->InviteAddress2, address2);
    QCOMPARE(up->InviteAddress3, address3);
    // What the server mails to the friend of seat 2.
    QCOMPARE(join_code(*up, 2), InviterCode + QStringLiteral("K3Y2"));

    QCOMPARE(f.http.requests[1].mode, FetchMode::Ignore);
    // The code value begins with the game type number, so each row checks its own type in front of
    // the same code, key and greeting.
    QCOMPARE(code_value(f.http.requests[1].path),
             QString::number(type) + QStringLiteral("4INVITER1K3YComputer*1*Чекаю на цікаву гру!*2*"));

    // The game is kept under the inviter's own code.
    QCOMPARE(f.g.GameCode, InviterCode);
    QCOMPARE(f.g.ChatKey, GameKey);
    // The saved slot keeps the local view: seat 1 rather than the uploaded seat 0, and the code
    // without the key.
    const Slot saved = f.saved();
    QCOMPARE(saved.GameCode, InviterCode);
    QCOMPARE(saved.GameState, 2);
    QCOMPARE(saved.MySeat, 1);
    QCOMPARE(saved.CurrentPlayer, 2);

    // The window then starts the game: it waits for the friends, polling, with its chat page.
    f.http.reply_text(QStringLiteral("%1%2.inf").arg(game_type(type).server_folder(), InviterCode), first);
    // The chat page is named by the inviter's code and the game key together, in the type's server
    // folder.
    const QString page = game_type(type).server_folder() + QStringLiteral("INVITER1K3Y.html");
    f.http.reply_text(page, QStringLiteral("<p>Computer: Чекаю на цікаву гру!</p>"));
    // Clearing the requests means the upload check after new_game sees only what starting the game
    // sends.
    f.http.requests.clear();
    f.flow.new_game();
    QVERIFY(f.view.running(GameTimer::Poll));
    QVERIFY(f.view.running(GameTimer::Chat));
    // While waiting for friends the inviter cannot skip, but can chat.
    QVERIFY(!f.view.skipEnabled);
    QVERIFY(f.view.sendEnabled);
    QCOMPARE(f.g.ChatKey, GameKey);
    QCOMPARE(f.net.chat_page_path(), page);
    QCOMPARE(f.netView.pages.last(), QStringLiteral("<p>Computer: Чекаю на цікаву гру!</p>"));
    QVERIFY(f.uploads().isEmpty());
    // No balloons are placed before the friends join; every cell stays Empty.
    QCOMPARE(count_cells(f.g.Board, Empty), CellCount);
}

void Invitations::a_rejected_code_changes_nothing_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("reply"); // "state", "nothing" or "page"
    QTest::addColumn<int>("result");
    // How many HTTP requests join may make before it gives up.
    QTest::addColumn<int>("requests");
    const int badLength = int(JoinResult::BadLength), badKey = int(JoinResult::BadKey),
              badSeat = int(JoinResult::BadSeat);
    const QString state = QStringLiteral("state");
    // A code must be exactly twelve characters; a wrong length fails before any request.
    QTest::newRow("11 characters") << 5 << QStringLiteral("INVITER1K3Y") << state << badLength << 0;
    QTest::newRow("13 characters") << 5 << QStringLiteral("INVITER1K3YZ2") << state << badLength << 0;
    // A wrong key is found only after reading the server state, hence one request.
    QTest::newRow("another key") << 5 << QStringLiteral("INVITER1K3Q2") << state << badKey << 1;
    QTest::newRow("the key's third character differs")
        << 6 << QStringLiteral("INVITER1K3ZY") << state << badKey << 1;
    QTest::newRow("no reply") << 5 << QStringLiteral("INVITER1K3Y2") << QStringLiteral("nothing") << badKey
                              << 1;
    QTest::newRow("no such game") << 8 << QStringLiteral("INVITER1K3Y2") << QStringLiteral("page") << badKey
                                  << 1;
    // Codes that cannot name a server file, and one-player types, fail before anything is read.
    QTest::newRow("no code: never a request") << 5 << QStringLiteral("../../..K3Y2") << state << badKey << 0;
    QTest::newRow("the placeholder game") << 5 << QStringLiteral("00000000K3Y2") << state << badKey << 0;
    QTest::newRow("a one-player type") << 4 << QStringLiteral("INVITER1K3Y2") << state << badKey << 0;
    // In three-player games the twelfth character must name seat 2 or 3; it is checked after the
    // read.
    QTest::newRow("three players, seat 1") << 6 << QStringLiteral("INVITER1K3Y1") << state << badSeat << 1;
    QTest::newRow("three players, seat 4") << 9 << QStringLiteral("INVITER1K3Y4") << state << badSeat << 1;
    QTest::newRow("three players, seat X") << 6 << QStringLiteral("INVITER1K3YX") << state << badSeat << 1;
}

void Invitations::a_rejected_code_changes_nothing()
{
    QFETCH(int, type);
    QFETCH(QString, code);
    QFETCH(QString, reply);
    QFETCH(int, result);
    NetFixture f(type, 0);
    set_starting_values(f.g, type);
    // Saving first gives a slot text to compare against, so any write by join would show.
    QVERIFY(f.store.Save_Game(f.g));
    // A one-player type gets a two-player server state with its own type written in, so only the
    // type can make it fail.
    Slot server = server_state(is_network_multi_player(type) ? type : 5);
    server.GameType = type;
    if (reply == QStringLiteral("state")) f.reply_state(server);
    if (reply == QStringLiteral("page"))
        f.http.reply_text(state_path(server), QStringLiteral("<html>404</html>"));
    const QString slotBefore = f.slot_text();
    const Game before = f.g;

    QCOMPARE(int(f.net.join(code)), result);

    QTEST(int(f.http.requests.size()), "requests");
    QVERIFY(f.uploads().isEmpty());
    // No row may touch the saved slot; for BadSeat the in-memory game fields are not compared.
    QCOMPARE(f.slot_text(), slotBefore);
    if (result != int(JoinResult::BadSeat)) {
        QCOMPARE(f.g.Board, before.Board);
        QCOMPARE(f.g.GameCode, before.GameCode);
        QCOMPARE(f.g.ChatKey, before.ChatKey);
        QCOMPARE(f.g.MySeat, before.MySeat);
    }
}

void Invitations::a_two_player_join_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("code");
    QTest::newRow("Internet") << 5 << QStringLiteral("INVITER1K3Y2");
    // Small letters are accepted, and in a two-player game the twelfth character is not checked,
    // so '7' still joins seat 2.
    QTest::newRow("rated, typed in small letters, any twelfth character")
        << 8 << QStringLiteral("inviter1k3y7");
}

void Invitations::a_two_player_join()
{
    QFETCH(int, type);
    QFETCH(QString, code);
    NetFixture f(type, 0);
    set_starting_values(f.g, type);
    Slot server = server_state(type);
    // The server waits in state 2 with seat 2 free and one red already at (2, 2).
    server.GameState = 2;
    server.GameCode = InviterCode + GameKey;
    server.Seated2 = 0;
    server.PlayerName2.clear();
    server.InviteAddress2 = QStringLiteral("taras@mail.ua");
    server.BoardText = server.TurnBoardText = board({"", ".R...."});
    // The state file is named by the first eight characters of the code, in the type's server
    // folder.
    f.http.reply_text(QStringLiteral("%1INVITER1.inf").arg(game_type(type).server_folder()),
                      build_state_text(server));
    // Both colours first draw a taken cell.
    f.random.push_cell(2, 2);
    // Red retries from (2, 2) and lands on (4, 3); blue then finds (2, 2) and (4, 3) both taken
    // and lands on (5, 1).
    f.random.push_cell(4, 3);
    f.random.push_cell(2, 2);
    f.random.push_cell(4, 3);
    f.random.push_cell(5, 1);

    QCOMPARE(f.net.join(code), JoinResult::Joined);

    const auto placed = changed_cells(board_from({"", ".R...."}), f.g.Board);
    QCOMPARE(placed.size(), 2);
    QCOMPARE(placed.value({4, 3}), Red);
    QCOMPARE(placed.value({5, 1}), Blue);
    QCOMPARE(f.uploads().size(), 1);
    const std::optional<Slot> up = parse_state_text(f.uploads().first());
    QVERIFY(up);
    // Row 1 holds the blue at (5, 1), row 2 the old red at (2, 2), row 3 the new red at (4, 3).
    QCOMPARE(up->BoardText, board({"....B.", ".R....", "...R.."}));
    QCOMPARE(up->TurnBoardText, up->BoardText);
    QCOMPARE(up->MySeat, 0);
    QCOMPARE(up->GameState, 1);
    QCOMPARE(up->CurrentPlayer, 2);
    QCOMPARE(up->LastPlayer, 1);
    // All four move fields at 1 mark a turn without a move.
    QCOMPARE(QList<int>({up->MoveFromX, up->MoveFromY, up->MoveToX, up->MoveToY}), QList<int>({1, 1, 1, 1}));
    QCOMPARE(QList<int>({up->Seated1, up->Seated2, up->Seated3}), QList<int>({1, 1, 0}));
    QCOMPARE(QList<int>({up->SavedNext1, up->SavedNext2, up->SavedNext3}), QList<int>({1, 2, 0}));
    QCOMPARE(up->PlayerName1, QStringLiteral("Оксана"));
    QCOMPARE(up->PlayerName2, QStringLiteral("Тарас"));
    // After the join the uploaded code drops the key; the key is carried in ChatKey.
    QCOMPARE(up->GameCode, InviterCode);
    QCOMPARE(up->ChatKey, GameKey);
    const Slot saved = f.saved();
    // The local copy records seat 2 while the uploaded copy has seat 0.
    QCOMPARE(saved.MySeat, 2);
    QCOMPARE(saved.BoardText, up->BoardText);
    QCOMPARE(saved.GameCode, InviterCode);
}

void Invitations::a_three_player_join_data()
{
    QTest::addColumn<int>("seat");
    QTest::addColumn<int>("turn");
    QTest::addColumn<bool>("uploads");
    // Only a join by the seat whose turn it is places balloons and uploads.
    QTest::newRow("seat 2 on its turn") << 2 << 2 << true;
    QTest::newRow("seat 3 while it is seat 2's turn") << 3 << 2 << false;
    QTest::newRow("seat 3 on its turn") << 3 << 3 << true;
}

void Invitations::a_three_player_join()
{
    QFETCH(int, seat);
    QFETCH(int, turn);
    QFETCH(bool, uploads);
    NetFixture f(6, 0);
    set_starting_values(f.g, 6);
    Slot server = server_state(6);
    server.CurrentPlayer = turn;
    // A score on the server is expected to be reset to zero by the join.
    server.Score1 = 4;
    server.BoardText = server.TurnBoardText = board({"G....."});
    f.reply_state(server);

    // Builds the join code as the inviter's code, the key and the seat digit, e.g. INVITER1 + K3Y
    // + 3.
    QCOMPARE(f.net.join(InviterCode + QStringLiteral("K3Y") + QString::number(seat)), JoinResult::Joined);

    QCOMPARE(f.paths().first(), QStringLiteral("internet/three/INVITER1.inf"));
    QCOMPARE(f.uploads().size(), uploads ? 1 : 0);
    const auto placed = changed_cells(board_from({"G....."}), f.g.Board);
    // On an uploading join one balloon of each colour is placed; otherwise the board stays as
    // read.
    QCOMPARE(placed.size(), uploads ? 3 : 0);
    if (uploads) QCOMPARE(QSet<int>(placed.cbegin(), placed.cend()), (QSet<int>{Red, Blue, Green}));
    const Slot saved = f.saved();
    QCOMPARE(saved.MySeat, seat);
    QCOMPARE(saved.GameState, 1);
    QCOMPARE(QList<int>({saved.Seated1, saved.Seated2, saved.Seated3}), QList<int>({1, 1, 1}));
    QCOMPARE(QList<int>({saved.Score1, saved.Score2, saved.Score3}), QList<int>({0, 0, 0}));
    QCOMPARE(seat == 2 ? saved.PlayerName2 : saved.PlayerName3, QStringLiteral("Тарас"));
    QCOMPARE(saved.PlayerName1, QStringLiteral("Оксана"));
    if (uploads) {
        const std::optional<Slot> up = parse_state_text(f.uploads().first());
        QVERIFY(up);
        QCOMPARE(up->MySeat, 0);
        QCOMPARE(up->BoardText, up->TurnBoardText);
        // The uploaded board equals the local board's text with its spaces removed.
        QCOMPARE(up->BoardText, board_text(f.g.Board).remove(u' '));
    }
}

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(Invitations)
#include "test_invitations.moc"
