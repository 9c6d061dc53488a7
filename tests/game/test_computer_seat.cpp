// The computer's seats in the turn cycle: it takes its turn after the player's, skips when it cannot move,
// stops when the move is given up, and a continued game knows which seats are its own.
#include "../support/flow_fixture.h"
#include "game/board.h"
#include "game/computer_seats.h"
#include "game/game_flow.h"

#include <QTest>

using namespace trevonia;

namespace {

// Builds a game of the given type with the player in seat 1. The two-player rows also pass a
// single space as the third name, the same value used later to clear seats before a reload, so it
// stands for a seat nobody holds.
struct Fixture : FlowFixture {
    Fixture(int type, const QString& name2, const QString& name3 = QStringLiteral(" ")) : FlowFixture(21)
    {
        g.GameType = type;
        g.PlayerName = g.PlayerName1 = QStringLiteral("Оксана");
        g.PlayerCode = QStringLiteral("ABCD1234");
        g.PlayerName2 = name2;
        g.PlayerName3 = name3;
        // Setting the current, last and own seat all to 1 lets the player open the game and makes
        // the first clicks theirs.
        g.CurrentPlayer = g.LastPlayer = g.MySeat = 1;
        // Writes the player's default slots before any test saves or reads a game through the
        // store.
        store.write_default_slots(g.PlayerCode, g.PlayerName);
    }

    // Walk, burst and turn change, as their timers would run them.
    void run_turn()
    {
        // QFAIL returns only from this helper, so the calling test keeps running after a turn that
        // never ended, but it is already marked failed.
        if (!run_move_timers(flow, view, 1000)) QFAIL("the turn never ended");
    }

    void human_move(QPoint from, QPoint to)
    {
        // Two clicks make a move: the first selects the balloon at `from`, the second sends it to
        // `to`. A running Walk timer shows the move was accepted and not refused.
        flow.Image1_Click(cell_index(from.x(), from.y()));
        flow.Image1_Click(cell_index(to.x(), to.y()));
        QVERIFY(view.running(GameTimer::Walk));
        run_turn();
    }
};

} // namespace

class ComputerSeatTest : public QObject {
    Q_OBJECT

private slots:
    // Each row lists, in order, the seats the computer played before a person's turn comes round.
    // A run of moves by one seat counts once.
    void the_computer_takes_its_turn_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name2");
        QTest::addColumn<QString>("name3");
        QTest::addColumn<QList<int>>("computerTurns");
        QTest::newRow("two players") << 2 << computer_name(2, false) << QStringLiteral(" ") << QList<int>{2};
        // The seat after the player is a person here, so the loop never starts and the computer in
        // seat 3 has played nothing by the end of the test.
        QTest::newRow("three players, the computer third")
            << 3 << QStringLiteral("Тарас") << computer_name(3, false) << QList<int>{};
        QTest::newRow("three players, two computers")
            << 3 << computer_name(2, true) << computer_name(3, true) << QList<int>{2, 3};
    }

    void the_computer_takes_its_turn()
    {
        QFETCH(int, type);
        QFETCH(QString, name2);
        QFETCH(QString, name3);
        QFETCH(QList<int>, computerTurns);
        Fixture f(type, name2, name3);
        f.g.Board = board_from({"R.....", "......", "..B...", "......", "....G."});
        f.human_move({1, 1}, {2, 1});

        QList<int> played;
        // The bound of six turns ends the test even if the computer never hands the turn back.
        for (int turn = 0; turn < 6 && f.flow.computer_to_move(); ++turn) {
            const int seat = f.g.CurrentPlayer;
            QVERIFY(f.view.running(GameTimer::Computer));
            QVERIFY(!f.view.skipEnabled);
            // The player's clicks wait while the computer plays.
            const BoardGrid before = f.g.Board;
            f.flow.Image1_Click(cell_index(2, 1));
            f.flow.Command1_Click();
            QVERIFY(!f.g.Selected);
            QVERIFY(!f.view.running(GameTimer::Burst));

            // The computer plays over two ticks: the first picks one of its own balloons and the
            // second sends it.
            f.flow.computer_tick(); // selects: its balloon shakes
            QVERIFY(f.g.Selected);
            QCOMPARE(f.g.Board(f.g.SelX, f.g.SelY), seat);
            QVERIFY(f.view.running(GameTimer::Shake));
            QCOMPARE(f.view.sounds.last(), QStringLiteral("choice.wav"));
            f.flow.computer_tick(); // sends it
            QVERIFY(f.view.running(GameTimer::Walk));
            QVERIFY(!f.view.running(GameTimer::Computer));
            f.run_turn();
            // Checked against the snapshot: the move started on a balloon of the seat that moved
            // and ended on a cell that was empty before the turn.
            QCOMPARE(before(f.g.MoveFromX, f.g.MoveFromY), seat);
            QCOMPARE(before(f.g.MoveToX, f.g.MoveToY), Empty);
            // A seat is recorded only when it differs from the last one recorded. With two
            // computers this gives {2, 3}.
            if (played.isEmpty() || played.last() != seat) played << seat;
        }
        // With a person in seat 2 the turn stops there. In every other row the cycle returns to
        // the player in seat 1.
        if (type == 3 && !is_computer_seat(f.g, 2))
            QCOMPARE(f.g.CurrentPlayer, 2); // a person's turn
        else
            QCOMPARE(f.g.CurrentPlayer, 1);
        QCOMPARE(played, computerTurns);
        QVERIFY(!f.view.running(GameTimer::Computer));
        // Skipping is enabled again once a person is to move.
        QVERIFY(f.view.skipEnabled);
    }

    void a_computer_without_a_move_skips()
    {
        Fixture f(2, computer_name(2, false));
        // Blue at (1, 1) is walled in; the new blue balloon lands in the walled corner (6, 1).
        f.g.Board = board_from({"BR..R.", "R....R", "......", "......", "..R..."});
        // The queued cells feed the random choices in this order. The second one puts the new blue
        // balloon in the walled corner, as the board comment describes.
        f.random.push_cell(3, 3);
        f.random.push_cell(6, 1);
        // Red moves from (3, 5) to (3, 4), which gives the turn to the computer, now with no legal
        // move.
        f.human_move({3, 5}, {3, 4});
        QCOMPARE(f.g.Board(6, 1), Blue);
        QVERIFY(f.view.running(GameTimer::Computer));

        // When it has nothing to move, a single tick selects nothing and goes straight to the
        // burst step, the same path a normal move takes after it lands.
        f.flow.computer_tick();
        QVERIFY(!f.g.Selected);
        QVERIFY(f.view.running(GameTimer::Burst)); // the skip runs the line check and the turn change
        f.run_turn();
        QCOMPARE(f.g.CurrentPlayer, 1);
        // Both blue balloons stay where they were, so the skip moved nothing.
        QCOMPARE(f.g.Board(1, 1), Blue);
        QCOMPARE(f.g.Board(6, 1), Blue);
        QVERIFY(!f.view.running(GameTimer::Computer));
    }

    // The number of computer ticks to run before stop_move: none, or one, which leaves a selected,
    // shaking balloon.
    void stop_move_cancels_the_computer_turn_data()
    {
        QTest::addColumn<int>("ticks");
        QTest::newRow("before it selects") << 0;
        QTest::newRow("while its balloon shakes") << 1;
    }

    void stop_move_cancels_the_computer_turn()
    {
        QFETCH(int, ticks);
        Fixture f(2, computer_name(2, false));
        f.g.Board = board_from({"R.....", "......", "..B...", "......", "......"});
        f.human_move({1, 1}, {2, 1});
        // The snapshot is taken after the player's turn, so the board must still equal it after
        // the cancelled computer turn.
        const BoardGrid before = f.g.Board;
        for (int i = 0; i < ticks; ++i)
            f.flow.computer_tick();

        // stop_move has to end every timer of the turn and drop the selection, at either point in
        // the turn.
        f.flow.stop_move();
        QVERIFY(!f.view.running(GameTimer::Computer));
        QVERIFY(!f.view.running(GameTimer::Shake));
        QVERIFY(!f.view.running(GameTimer::Walk));
        QVERIFY(!f.g.Selected);
        QCOMPARE(f.g.Board, before);
    }

    // `current` is the seat to move in the saved game. `computerPlays` says whether the Computer
    // timer must start when that game is loaded again.
    void a_continued_game_knows_its_computer_seats_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name2");
        QTest::addColumn<QString>("name3");
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("computerPlays");
        QTest::newRow("the computer's turn") << 2 << computer_name(2, false) << " " << 2 << true;
        QTest::newRow("the player's turn") << 2 << computer_name(2, false) << " " << 1 << false;
        // A name not produced by computer_name does not make a computer seat, even when it reads
        // like the computer's name.
        QTest::newRow("a person named like the computer")
            << 2 << QStringLiteral("Комп’ютер") << " " << 2 << false;
        QTest::newRow("the second of two computers")
            << 3 << computer_name(2, true) << computer_name(3, true) << 3 << true;
        QTest::newRow("a person beside a computer")
            << 3 << QStringLiteral("Тарас") << computer_name(3, false) << 2 << false;
    }

    void a_continued_game_knows_its_computer_seats()
    {
        QFETCH(int, type);
        QFETCH(QString, name2);
        QFETCH(QString, name3);
        QFETCH(int, current);
        QFETCH(bool, computerPlays);
        Fixture f(type, name2, name3);
        // A game state of 1 is what a game in progress saves with. The form2 test reads the same
        // value back after moves.
        f.g.GameState = 1;
        f.g.CurrentPlayer = f.g.LastPlayer = current;
        f.g.Board = board_from({"R.....", "......", "..B...", "......", "....G."});
        // Both texts come from one board, so the saved board and the board at the start of the
        // turn agree.
        f.g.BoardText = f.g.TurnBoardText = board_text(f.g.Board);
        QVERIFY(f.store.Save_Game(f.g));
        // Nothing but the slot tells the window who plays.
        f.g.PlayerName2 = f.g.PlayerName3 = QStringLiteral(" ");
        f.g.CurrentPlayer = 1;

        // new_game picks up the saved game. The checks then show whether it starts the computer
        // for the restored seat and keeps skipping off while it does.
        f.flow.new_game();
        QCOMPARE(f.g.CurrentPlayer, current);
        QCOMPARE(f.view.running(GameTimer::Computer), computerPlays);
        QCOMPARE(f.view.skipEnabled, !computerPlays);
    }
};

QTEST_GUILESS_MAIN(ComputerSeatTest)
#include "test_computer_seat.moc"
