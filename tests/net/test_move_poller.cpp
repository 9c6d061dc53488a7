// The move poller of a network game: what one tick reads, replays or takes over; states from the server
// that are no game state; replays that run to their end; ticks that fire inside a wait; the busy label.
#include "net_fixture.h"

#include <QTest>
#include <QTimer>

using namespace trevonia;

namespace {

// Seat 2's board, and the server's state after seat 1 moved its red balloon from (2, 1) to (4, 2) and
// red and blue balloons arrived at (1, 4) and (3, 5).
const QStringList LocalRows = {".R....", "......", "......", "......", ".....B"};
// Seat 1's red moved from (2, 1) to (4, 2).
const QStringList MovedRows = {"......", "...R..", "......", "......", ".....B"};
// The turn board adds the arrivals: red at (1, 4), blue at (3, 5).
const QStringList TurnRows = {"......", "...R..", "......", "R.....", "..B..B"};

// Seat 2's view after its own move from (6, 4) to (6, 5), with the turn on seat 1.
Slot local_state()
{
    Slot s = server_state(5);
    s.LastPlayer = 2;
    s.CurrentPlayer = 1;
    s.MoveFromX = 6;
    s.MoveFromY = 4;
    s.MoveToX = 6;
    s.MoveToY = 5;
    s.BoardText = s.TurnBoardText = board(LocalRows);
    return s;
}

// BoardText is the board right after the move and TurnBoardText the board after the arrivals; a
// replay walks the first and ends on the second.
Slot moved_state()
{
    Slot s = server_state(5);
    s.MoveFromX = 2;
    s.MoveFromY = 1;
    s.MoveToX = 4;
    s.MoveToY = 2;
    s.BoardText = board(MovedRows);
    s.TurnBoardText = board(TurnRows);
    s.Score1 = 3;
    return s;
}

} // namespace

class MovePoller : public QObject {
    Q_OBJECT
private slots:
    void one_tick_data();
    void one_tick();
    void a_state_that_is_no_game_changes_nothing_data();
    void a_state_that_is_no_game_changes_nothing();
    void replayed_turns_end_on_the_servers_board();
    void ticks_inside_a_wait_leave_the_turn_alone_data();
    void ticks_inside_a_wait_leave_the_turn_alone();
    void busy_label_blinks_while_the_server_is_busy();
    void waiting_for_a_transfer_holds_the_ticks_back();
};

void MovePoller::one_tick_data()
{
    QTest::addColumn<int>("localTurn");
    // Stored as int because the column is int; 0 starts no extra timer.
    QTest::addColumn<int>("running"); // a GameTimer, 0 for none
    QTest::addColumn<bool>("executing");
    QTest::addColumn<QString>("reply"); // "state", "nothing" or "page"
    QTest::addColumn<int>("serverStatus");
    QTest::addColumn<QString>("move"); // "move", "none" (1,1 -> 1,1) or "zero" (0,0 -> 0,0)
    QTest::addColumn<bool>("sameBoard");
    QTest::addColumn<bool>("targetTaken");

    // The columns from here on are the expected results.
    QTest::addColumn<int>("requests");
    QTest::addColumn<bool>("walk");
    QTest::addColumn<bool>("takenOver");
    QTest::addColumn<bool>("cells");
    QTest::addColumn<bool>("skip");
    QTest::addColumn<bool>("poll");

    const int none = 0, shake = int(GameTimer::Shake), walk = int(GameTimer::Walk),
              burst = int(GameTimer::Burst), pacer = int(GameTimer::BurstPacer);
    const QString state = QStringLiteral("state"), move = QStringLiteral("move");
    // clang-format off
    QTest::newRow("1, 6: own turn enables skip; the server shows the local board")
        << 2 << none << false << state << 1 << move << true << false
        << 1 << false << false << true << true << true;
    QTest::newRow("1, 6: another seat's turn disables skip")
        << 1 << none << false << state << 1 << move << true << false
        << 1 << false << false << true << false << true;
    // A running animation, or a transfer in progress, makes the tick send no request at all.
    QTest::newRow("1, 2: a shaking balloon: no skip, no request")
        << 2 << shake << false << state << 1 << move << false << false
        << 0 << false << false << true << false << true;
    QTest::newRow("2: a walk runs") << 1 << walk << false << state << 1 << move << false << false
        << 0 << true << false << true << false << true;
    QTest::newRow("2: a burst runs") << 1 << burst << false << state << 1 << move << false << false
        << 0 << false << false << true << false << true;
    QTest::newRow("2: burst passes run") << 1 << pacer << false << state << 1 << move << false << false
        << 0 << false << false << true << false << true;
    QTest::newRow("2: a transfer runs") << 1 << none << true << state << 1 << move << false << false
        << 0 << false << false << true << false << true;
    // An unreadable reply changes nothing and polling goes on.
    QTest::newRow("4: no reply") << 1 << none << false << QStringLiteral("nothing") << 1 << move << false << false
        << 1 << false << false << true << false << true;
    QTest::newRow("4: a page") << 1 << none << false << QStringLiteral("page") << 1 << move << false << false
        << 1 << false << false << true << false << true;
    // A take-over replaces the local board with the server's turn board, stops polling and enables
    // skip.
    QTest::newRow("7: status 0 is taken over") << 1 << none << false << state << 0 << move << false << false
        << 1 << false << true << true << true << false;
    // Move fields all 1 mean no move, and all 0 a move from no cell; neither can be walked.
    QTest::newRow("9: no move is taken over without a walk")
        << 1 << none << false << state << 1 << QStringLiteral("none") << false << false
        << 1 << false << true << true << true << false;
    // A replayable move starts a walk, which disables the cells until it ends.
    QTest::newRow("12: the move is replayed") << 1 << none << false << state << 1 << move << false << false
        << 1 << true << false << false << false << true;
    QTest::newRow("12: a move from no cell is taken over without a walk")
        << 1 << none << false << state << 1 << QStringLiteral("zero") << false << false
        << 1 << false << true << true << true << false;
    // The local board has a blue on (4, 2), the move's target, so the walk cannot be replayed and
    // the server's board is taken instead.
    QTest::newRow("13: target taken, taken over") << 1 << none << false << state << 1 << move << false << true
        << 1 << false << true << true << true << false;
    // clang-format on
}

void MovePoller::one_tick()
{
    QFETCH(int, localTurn);
    QFETCH(int, running);
    QFETCH(bool, executing);
    QFETCH(QString, reply);
    QFETCH(int, serverStatus);
    QFETCH(QString, move);
    QFETCH(bool, sameBoard);
    QFETCH(bool, targetTaken);

    NetFixture f(5);
    Slot local = local_state();
    local.CurrentPlayer = localTurn;
    // Puts a blue on (4, 2), the target of the server's move.
    if (targetTaken) local.BoardText = local.TurnBoardText = board({".R....", "...B..", "", "", ".....B"});
    // The local game is seat 2's.
    f.save_local(local, 2);
    Slot server = moved_state();
    server.GameState = serverStatus;
    if (move != QStringLiteral("move")) {
        const int c = move == QStringLiteral("none") ? 1 : 0;
        server.MoveFromX = server.MoveFromY = server.MoveToX = server.MoveToY = c;
    }
    if (sameBoard) server.TurnBoardText = local.BoardText;
    if (reply == QStringLiteral("state")) f.reply_state(server);
    if (reply == QStringLiteral("page"))
        f.http.reply_text(state_path(server), QStringLiteral("<html><body>Not found</body></html>"));
    // A running fetch stands for a transfer in progress.
    f.http.running = executing;
    if (running) f.view.set_timer(GameTimer(running), true);
    f.view.set_timer(GameTimer::Poll, true);
    // Skip starts opposite to what the row expects, so a passing check shows the tick itself set
    // it.
    f.view.skipEnabled = localTurn != 2;
    const QString slotBefore = f.slot_text();

    f.net.Timer6_Timer();

    QTEST(int(f.http.requests.size()), "requests");
    if (!f.http.requests.isEmpty())
        QCOMPARE(f.http.requests.first().path, QStringLiteral("internet/two/INVITER1.inf"));
    QTEST(f.view.running(GameTimer::Walk), "walk");
    QFETCH(bool, takenOver);
    if (takenOver) {
        QCOMPARE(f.g.Board, board_from(TurnRows));
        QCOMPARE(f.saved().BoardText, server.TurnBoardText);
        QCOMPARE(f.saved().MySeat, 2);
    } else {
        // Without a take-over the saved slot must match byte for byte.
        QCOMPARE(f.slot_text(), slotBefore);
    }
    QTEST(f.view.cellsEnabled, "cells");
    QTEST(f.view.skipEnabled, "skip");
    QTEST(f.view.running(GameTimer::Poll), "poll");
    // Only a walk started by the tick itself is checked; rows that preset the Walk timer skip
    // this.
    if (f.view.running(GameTimer::Walk) && !running) {
        // The replay starts from the local board with the server's move.
        QCOMPARE(f.g.Board, board_from(LocalRows));
        // The walk goes from the move's origin (2, 1) to its target (4, 2) on the local board.
        QCOMPARE(QPoint(f.g.WalkX, f.g.WalkY), QPoint(2, 1));
        QCOMPARE(QPoint(f.g.DestX, f.g.DestY), QPoint(4, 2));
        QCOMPARE(f.g.MovingColour, Red);
        QVERIFY(!f.g.TurnDone);
    }
    // A tick never uploads and never counts a game as lost.
    QVERIFY(f.uploads().isEmpty());
    QCOMPARE(f.view.lost, 0);
}

void MovePoller::a_state_that_is_no_game_changes_nothing_data()
{
    QTest::addColumn<QString>("text");
    const Slot good = moved_state();
    const QString goodText = build_state_text(good);
    // Copies the valid state, applies one change and rebuilds the text, so each row breaks exactly
    // one rule.
    auto with = [&](auto change) {
        Slot s = good;
        change(s);
        return build_state_text(s);
    };
    QTest::newRow("a page") << QStringLiteral("<html><body>404</body></html>");
    QTest::newRow("nothing") << QString();
    // The text length must match exactly; ten characters short and one too many are both rejected.
    QTest::newRow("cut short") << goodText.left(goodText.size() - 10);
    QTest::newRow("one character too many") << goodText + QStringLiteral("Q");
    QTest::newRow("another game type") << with([](Slot& s) { s.GameType = 6; });
    QTest::newRow("a one-player game") << with([](Slot& s) { s.GameType = 4; });
    QTest::newRow("another game's code") << with([](Slot& s) { s.GameCode = QStringLiteral("OTHER123"); });
    QTest::newRow("a code in small letters")
        << with([](Slot& s) { s.GameCode = QStringLiteral("inviter1"); });
    QTest::newRow("a key in small letters") << with([](Slot& s) { s.ChatKey = QStringLiteral("k3yz"); });
    QTest::newRow("a cell code 7") << with([](Slot& s) { s.TurnBoardText[7] = u'7'; });
    QTest::newRow("a board with a blank") << with([](Slot& s) { s.BoardText[3] = u' '; });
    QTest::newRow("a move off the board") << with([](Slot& s) { s.MoveToX = 9; });
    QTest::newRow("a move from row 0") << with([](Slot& s) { s.MoveFromY = 0; });
    QTest::newRow("a turn of seat 3 in a two-player game") << with([](Slot& s) { s.CurrentPlayer = 3; });
    QTest::newRow("a status 5") << with([](Slot& s) { s.GameState = 5; });
    // A calendar date that does not exist is rejected.
    QTest::newRow("a date 31.02") << with([](Slot& s) { s.SavedDate = QStringLiteral("31.02.2026"); });
}

void MovePoller::a_state_that_is_no_game_changes_nothing()
{
    QFETCH(QString, text);
    NetFixture f(5);
    f.save_local(local_state(), 2);
    const Slot server = moved_state();
    f.http.reply_text(state_path(server), text);
    f.view.set_timer(GameTimer::Poll, true);
    const QString slotBefore = f.slot_text();
    const Game before = f.g;

    f.net.Timer6_Timer();

    QCOMPARE(f.http.requests.size(), 1);
    // A rejected state changes neither the saved slot nor the game, and polling keeps running.
    QCOMPARE(f.slot_text(), slotBefore);
    QCOMPARE(f.g.Board, board_from(LocalRows));
    QCOMPARE(f.g.TurnBoard, before.TurnBoard);
    QCOMPARE(f.g.Score1, before.Score1);
    QCOMPARE(f.g.ChatKey, GameKey);
    QVERIFY(!f.view.running(GameTimer::Walk));
    QVERIFY(f.view.cellsEnabled);
    QVERIFY(f.view.running(GameTimer::Poll));

    // The next tick tries again.
    f.reply_state(server);
    f.net.Timer6_Timer();
    // With a valid reply the next tick starts the walk, so a rejection does not stop the poller.
    QVERIFY(f.view.running(GameTimer::Walk));
}

// Seat 2 of a three-player game replays two turns of seat 1: a line of four reds, which keeps the turn,
// then a move without a line that passes it. Then seat 2 skips its turn.
void MovePoller::replayed_turns_end_on_the_servers_board()
{
    NetFixture f(6);
    Slot local = server_state(6);
    local.CurrentPlayer = 1;
    // Reds at (1, 2), (2, 2) and (3, 2) plus the one at (4, 4); moving it to (4, 2) makes four in
    // a row.
    local.BoardText = local.TurnBoardText = board({".....G", "RRR...", "", "...R..", ".....B"});
    f.save_local(local, 2);
    f.g.NoLineThisTurn = true;

    Slot line = local;
    line.MySeat = 0;
    line.MoveFromX = 4;
    line.MoveFromY = 4;
    line.MoveToX = 4;
    line.MoveToY = 2;
    line.Score1 = 1;
    // After the move row 2 is empty: the four reds burst and seat 1 scores 1.
    line.BoardText = board({".....G", "", "", "", ".....B"});
    // The red that vanished comes back.
    line.TurnBoardText = board({".....G", "", "..R...", "", ".....B"});
    f.reply_state(line);
    f.view.set_timer(GameTimer::Poll, true);
    f.net.Timer6_Timer();
    QVERIFY(f.view.running(GameTimer::Walk));
    f.run_animations();
    QVERIFY(f.view.sounds.contains(QStringLiteral("boom_red.wav")));
    // The replay ends on the server's turn board, red restored at (3, 3).
    QCOMPARE(f.g.Board, board_from({".....G", "", "..R...", "", ".....B"}));
    // Scored once, on the computer that made the move.
    QCOMPARE(f.g.Score1, 1);
    QCOMPARE(f.saved().Score1, 1);
    QCOMPARE(f.saved().BoardText, line.TurnBoardText);
    QVERIFY(f.view.running(GameTimer::Poll));
    QCOMPARE(f.view.turnsCame, 0); // seat 1 passed the turn to seat 3, not to us

    Slot passed = line;
    // Seat 3 now moves (3, 3) to (3, 4) with no line and passes the turn to seat 2.
    passed.CurrentPlayer = 2;
    passed.MoveFromX = 3;
    passed.MoveFromY = 3;
    passed.MoveToX = 3;
    passed.MoveToY = 4;
    passed.BoardText = board({".....G", "", "", "..R...", ".....B"});
    passed.TurnBoardText = board({"....GG", "", "", "..R...", "RB...B"});
    f.reply_state(passed);
    f.net.Timer6_Timer();
    QVERIFY(f.view.running(GameTimer::Walk));
    f.run_animations();
    QCOMPARE(f.g.Board, board_from({"....GG", "", "", "..R...", "RB...B"}));
    QCOMPARE(f.g.CurrentPlayer, 2);
    QCOMPARE(f.view.turnsCame, 1);
    // When the turn comes to us, polling stops and the cells and skip are enabled, with nothing
    // uploaded yet.
    QVERIFY(!f.view.running(GameTimer::Poll));
    QVERIFY(f.view.cellsEnabled);
    QVERIFY(f.view.skipEnabled);
    QVERIFY(f.uploads().isEmpty());

    // Seat 2's own turn burst no line: three balloons arrive and the turn passes to seat 3.
    f.flow.Command1_Click();
    f.run_animations();
    QCOMPARE(f.g.CurrentPlayer, 3);
    // Six cells: 6 balloons on the turn board plus the 3 that arrived make 9 taken.
    QCOMPARE(count_cells(f.g.Board, Empty), 30 - 9);
    QCOMPARE(f.uploads().size(), 1);
    const std::optional<Slot> sent = parse_state_text(f.uploads().first());
    QVERIFY(sent);
    QCOMPARE(sent->CurrentPlayer, 3);
    QCOMPARE(sent->LastPlayer, 2);
    // The score is carried over unchanged, since skipping scores nothing.
    QCOMPARE(sent->Score1, 1);
}

void MovePoller::ticks_inside_a_wait_leave_the_turn_alone_data()
{
    QTest::addColumn<QString>("wait");
    QTest::newRow("the poller's own read") << QStringLiteral("read");
    QTest::newRow("the upload after a skipped turn") << QStringLiteral("upload");
    QTest::newRow("the chat page") << QStringLiteral("chat");
}

void MovePoller::ticks_inside_a_wait_leave_the_turn_alone()
{
    QFETCH(QString, wait);
    NetFixture f(5);
    Slot local = local_state();
    // Putting the turn on seat 2 lets Command1_Click skip and upload.
    if (wait == QStringLiteral("upload")) local.CurrentPlayer = 2;
    f.save_local(local, 2);
    f.reply_state(moved_state());
    f.view.set_timer(GameTimer::Poll, true);
    f.view.set_timer(GameTimer::Chat, true);

    bool ran = false;
    // Runs while the fixture is waiting; every tick and click inside the wait must be ignored.
    f.http.duringWait = [&] {
        ran = true;
        const Game before = f.g;
        const auto timers = f.view.timers;
        const qsizetype requests = f.http.requests.size();
        // The wait counts as busy while it lasts.
        QVERIFY(f.net.busy());
        f.net.Timer6_Timer();
        f.net.Timer7_Timer();
        f.flow.Command1_Click();
        // Clicks the blue at (6, 5), then the empty (5, 5); Selected must stay as it was.
        f.flow.Image1_Click(cell_index(6, 5));
        f.flow.Image1_Click(cell_index(5, 5));
        QCOMPARE(f.http.requests.size(), requests);
        QVERIFY(f.view.timers == timers);
        QCOMPARE(f.g.Board, before.Board);
        QCOMPARE(f.g.CurrentPlayer, before.CurrentPlayer);
        QCOMPARE(f.g.GameState, before.GameState);
        QCOMPARE(f.g.Selected, before.Selected);
        QCOMPARE(f.g.ChatKey, before.ChatKey);
    };

    if (wait == QStringLiteral("read")) {
        f.net.Timer6_Timer();
        QVERIFY(f.view.running(GameTimer::Walk)); // the tick itself goes on to its replay
    } else if (wait == QStringLiteral("upload")) {
        f.flow.Command1_Click();
        f.run_animations();
        QCOMPARE(f.uploads().size(), 1);
        // Seat 2's skip passes the turn to seat 1 in a two-player game.
        QCOMPARE(f.g.CurrentPlayer, 1);
    } else {
        f.net.Timer7_Timer();
    }
    QVERIFY(ran);
    // The wait's own request is the only one; nothing sent inside the wait was queued for later.
    QCOMPARE(f.http.requests.size(), 1);
    // The guard is released once the wait returns.
    QVERIFY(!f.guard.busy());
}

void MovePoller::busy_label_blinks_while_the_server_is_busy()
{
    NetFixture f(5);
    QList<bool> shown;
    f.http.running = true;
    for (int i = 0; i < 5; ++i) {
        f.net.Timer5_Timer();
        shown << f.netView.busyLabel;
    }
    // While the transfer runs the label is shown for two ticks and hidden for two, starting shown.
    QCOMPARE(shown, (QList<bool>{true, true, false, false, true}));
    f.http.running = false;
    // Once the transfer ends, the next tick hides the label.
    f.net.Timer5_Timer();
    QVERIFY(!f.netView.busyLabel);

    // A wait counts as busy too, and the count starts again after it.
    {
        // A Hold keeps the guard busy until the end of this scope.
        const WaitGuard::Hold hold(f.guard);
        f.net.Timer5_Timer();
        QVERIFY(f.netView.busyLabel);
    }
    f.net.Timer5_Timer();
    QVERIFY(!f.netView.busyLabel);
}

void MovePoller::waiting_for_a_transfer_holds_the_ticks_back()
{
    NetFixture f(5);
    f.save_local(local_state(), 2);
    f.reply_state(moved_state());
    f.http.running = true;
    bool ticked = false;
    // The zero-delay timer fires only if wait_for_transfer processes events; the check on ticked
    // afterwards proves it does.
    QTimer::singleShot(0, [&] {
        f.net.Timer6_Timer();
        f.net.Timer7_Timer();
        ticked = true;
        // Ending the transfer lets the wait return.
        f.http.running = false; // the transfer ends
    });
    f.net.wait_for_transfer();
    QVERIFY(ticked);
    // Ticks inside the wait made no request and cancelled nothing.
    QVERIFY(f.http.requests.isEmpty());
    QCOMPARE(f.http.cancels, 0);
    QVERIFY(!f.view.running(GameTimer::Walk));
    QVERIFY(!f.guard.busy());
}

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(MovePoller)
#include "test_move_poller.moc"
