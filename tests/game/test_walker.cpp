// The move check and the animation walk on tables of boards.
#include "../support/flow_fixture.h"
#include "game/board.h"
#include "game/state_text.h"
#include "game/walker.h"
#include "random_moves.h"

#include <QTest>

using namespace trevonia;

// Registers QList<QPoint> with the meta-type system, so walk_data can hold the expected path as a
// column and walk can QFETCH it.
Q_DECLARE_METATYPE(QList<QPoint>)

class WalkerTest : public QObject {
    Q_OBJECT

    static Game game_on(const QStringList& rows, QPoint from, QPoint to)
    {
        // Builds a game paused just before the move's walk. The selection and the walker both
        // stand on the source, the destination is set, and MovingColour is read from the source
        // cell, so rows must put a balloon at from.
        Game g;
        g.Board = board_from(rows);
        g.SelX = g.WalkX = from.x();
        g.SelY = g.WalkY = from.y();
        g.DestX = to.x();
        g.DestY = to.y();
        g.MovingColour = g.Board(from.x(), from.y());
        // Clear_Mass runs only after DestX and DestY are set. As distance_map_covers_the_frame
        // shows, it fills DistanceMap from the destination and zeroes PenaltyDown.
        Clear_Mass(g);
        return g;
    }

    // Plays a move through the game window's turn cycle: two clicks, then Timer2 ticks until the walk
    // hands over to the line check. The cells the balloon stood on after each tick, or none if refused.
    static QList<QPoint> play_move(FlowFixture& f, QPoint from, QPoint to)
    {
        f.flow.Image1_Click(cell_index(from.x(), from.y()));
        f.flow.Image1_Click(cell_index(to.x(), to.y()));
        QList<QPoint> path;
        // A refused move never starts the Walk timer, so the path stays empty. The size bound
        // allows at most WalkTickLimit + 1 ticks, so a walk that never hands over ends the loop
        // and shows as too long instead of hanging the test.
        while (f.view.running(GameTimer::Walk) && path.size() <= WalkTickLimit) {
            f.flow.Timer2_Timer();
            path << QPoint(f.g.WalkX, f.g.WalkY);
        }
        return path;
    }

    // Every tick enters a neighbouring cell that was free when the move began (or the source, left free),
    // and the last is the target.
    static bool walks_over_free_cells(const QList<QPoint>& path, const BoardGrid& before, QPoint from,
                                      QPoint to)
    {
        QPoint at = from;
        for (const QPoint next : path) {
            // The source counts as free because the balloon has left it, so a walk may pass back
            // over its own start.
            const bool wasFree = next == from || before(next.x(), next.y()) == Empty;
            // A Manhattan length of 1 admits only an orthogonal neighbour. A tick that stays put
            // (length 0) or moves diagonally (length 2) fails.
            if ((next - at).manhattanLength() != 1 || !wasFree) return false;
            at = next;
        }
        // An empty path leaves at on from, so a refused move fails here whenever from and to
        // differ.
        return at == to;
    }

    static int shortest_on(const BoardGrid& board, QPoint from, QPoint to)
    {
        // Only the board, the walker position and the destination are set. The result is the
        // length of the shortest free path in steps, and walk_stats reads a negative result as no
        // path.
        Game g;
        g.Board = board;
        g.WalkX = from.x();
        g.WalkY = from.y();
        g.DestX = to.x();
        g.DestY = to.y();
        return shortest_walk(g);
    }

private slots:
    void check_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<bool>("accepted");

        // Letters are balloons and dots are empty cells. The first string is row 1 and columns
        // count from 1, so "R....." puts the red balloon at (1,1).
        QTest::newRow("empty board, corner to corner")
            << QStringList{"R.....", "......", "......", "......", "......"} << QPoint(1, 1) << QPoint(6, 5)
            << true;
        QTest::newRow("adjacent cell") << QStringList{"R.....", "......", "......", "......", "......"}
                                       << QPoint(1, 1) << QPoint(2, 1) << true;
        // Red at (1,1) has blue to its right and green below it, so no orthogonal first step
        // exists.
        QTest::newRow("walled in by balloons")
            << QStringList{"RB....", "G.....", "......", "......", "......"} << QPoint(1, 1) << QPoint(3, 3)
            << false;
        QTest::newRow("target inside a closed ring")
            << QStringList{"R.....", "..BBB.", "..B.B.", "..BBB.", "......"} << QPoint(1, 1) << QPoint(4, 3)
            << false;
        QTest::newRow("around a wall with a gap at the bottom")
            << QStringList{"R.G...", "..G...", "..G...", "..G...", "......"} << QPoint(1, 1) << QPoint(6, 1)
            << true;
        QTest::newRow("winding corridor") << QStringList{"R.GGGG", "G...GG", "GGG.GG", "GG..GG", "GGB..."}
                                          << QPoint(1, 1) << QPoint(6, 5) << true;
        // (2,2) touches (1,1) only diagonally, and both shared neighbours, (2,1) and (1,2), are
        // taken, so the walk may not cut the corner.
        QTest::newRow("diagonal neighbour only, no orthogonal path")
            << QStringList{"RG....", "G.....", "......", "......", "......"} << QPoint(1, 1) << QPoint(2, 2)
            << false;
    }

    void check()
    {
        QFETCH(QStringList, rows);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(bool, accepted);
        Game g = game_on(rows, from, to);
        const BoardGrid before = g.Board;
        QCOMPARE(check_walk(g) == Check::Accepted, accepted);
        // Either way the board is as before: the animation makes the move.
        QCOMPARE(g.Board, before);
    }

    void adjacent_move_takes_one_step()
    {
        Game g = game_on({"..R...", "......", "......", "......", "......"}, {3, 1}, {3, 2});
        int steps = 0;
        // The optional second argument reports how many steps the check needed; for a neighbouring
        // target that is exactly one.
        QCOMPARE(check_walk(g, &steps), Check::Accepted);
        QCOMPARE(steps, 1);
    }

    void animation_path_on_empty_board()
    {
        // Ties go right before down: along row 1, then down column 6.
        Game g = game_on({"R.....", "......", "......", "......", "......"}, {1, 1}, {6, 5});
        QList<QPoint> path;
        // The bound of 50 stops a walker that never arrives. The expected nine cells equal the
        // Manhattan distance: 5 columns plus 4 rows.
        while (!(g.WalkX == 6 && g.WalkY == 5) && path.size() < 50) {
            walker_step(g, WalkChosenPenalty, false);
            path << QPoint(g.WalkX, g.WalkY);
        }
        const QList<QPoint> expected{{2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {6, 2}, {6, 3}, {6, 4}, {6, 5}};
        QCOMPARE(path, expected);
        // walker_step moves the balloon itself, so after arrival red sits on the target and the
        // source is empty.
        QCOMPARE(g.Board(6, 5), Red);
        QCOMPARE(g.Board(1, 1), Empty);
    }

    void walk_data()
    {
        // A slot's first 15 characters, then its board.
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("board");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<int>("shortest");
        // The cells after each tick, where the walk is known; otherwise any path within the bound.
        QTest::addColumn<QList<QPoint>>("path");

        const QString onePlayer = QStringLiteral("111010010010000");
        QTest::newRow("adjacent cell: one tick")
            << onePlayer << QStringLiteral("001000000000000000000000000000") << QPoint(3, 1) << QPoint(3, 2)
            << 1 << QList<QPoint>{{3, 2}};
        // Digits run row after row, six per row, so index (y-1)*6+(x-1) holds cell (x,y). The 2 at
        // index 12 is therefore the balloon at (1,3).
        QTest::newRow("straight along a row: n ticks")
            << onePlayer << QStringLiteral("000000000000200000000000000000") << QPoint(1, 3) << QPoint(5, 3)
            << 4 << QList<QPoint>{{2, 3}, {3, 3}, {4, 3}, {5, 3}};
        // The 1s fill (4,1) to (4,4) while column 2 stays clear, so the shortest walk is the
        // straight four steps.
        QTest::newRow("straight down a column beside a wall")
            << onePlayer << QStringLiteral("030100000100000100000100000000") << QPoint(2, 1) << QPoint(2, 5)
            << 4 << QList<QPoint>{{2, 2}, {2, 3}, {2, 4}, {2, 5}};
        QTest::newRow("empty board, corner to corner: along row 1, then down")
            << onePlayer << QStringLiteral("100000000000000000000000000000") << QPoint(1, 1) << QPoint(6, 5)
            << 9 << QList<QPoint>{{2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {6, 2}, {6, 3}, {6, 4}, {6, 5}};
        // The greedy walker shuffled round its start here until the tick limit landed it.
        QTest::newRow("two players, blue goes the long way round")
            << QStringLiteral("211121231101111") << QStringLiteral("220000200101220202021200000000")
            << QPoint(2, 3) << QPoint(1, 4) << 14 << QList<QPoint>{};
    }

    void walk()
    {
        QFETCH(QString, header);
        QFETCH(QString, board);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(int, shortest);
        QFETCH(QList<QPoint>, path);
        FlowFixture f(1);
        // The board is cleared before read_slot fills the game from the header followed by the
        // board text twice.
        clear_board(f.g.Board);
        read_slot(header + board + board, f.g);
        // GameType comes from the header's first digit: 1 for the single-player rows, 2 for the
        // two-player one.
        f.g.GameType = header.left(1).toInt();
        const BoardGrid before = f.g.Board;
        // The table's shortest length is verified on the unchanged board first, so the bound below
        // rests on a checked number.
        QCOMPARE(shortest_on(before, from, to), shortest);

        const QList<QPoint> walked = play_move(f, from, to);
        // The walk may take up to WalkSlack ticks more than the shortest path. The failure message
        // gives the actual tick count.
        QVERIFY2(walked.size() <= shortest + WalkSlack, qPrintable(QString::number(walked.size())));
        if (!path.isEmpty()) QCOMPARE(walked, path);
        QVERIFY(walks_over_free_cells(walked, before, from, to));
        // Every tick but the arrival steps audibly.
        QCOMPARE(f.view.sounds.count(QStringLiteral("step.wav")), walked.size() - 1);
        // A finished walk starts the Burst timer, which hands over to the line check, and leaves
        // the source cell empty.
        QVERIFY(f.view.running(GameTimer::Burst));
        QCOMPARE(f.g.Board(from.x(), from.y()), Empty);
    }

    void random_moves_stay_within_two_ticks_of_the_shortest_path()
    {
        RandomMoves moves(2024);
        FlowFixture f(1);
        int accepted = 0;
        // Refused moves do not count, so the loop runs until 3000 moves are accepted. The bound of
        // 10000 tries fails the test if the generator yields too few acceptable moves.
        for (int tried = 0; accepted < 3000; ++tried) {
            QVERIFY(tried < 10000);
            const RandomMove m = moves.next();
            const QPoint from(m.fromX, m.fromY);
            const QPoint to(m.toX, m.toY);
            // The burst of the previous move is given up: only the walk matters here.
            f.flow.stop_move();
            f.g.Board = m.board;
            const int shortest = shortest_on(m.board, from, to);
            const QList<QPoint> walked = play_move(f, from, to);
            // An empty path means the click pair was refused, and a refused move must leave the
            // board exactly as generated.
            if (walked.isEmpty()) {
                QCOMPARE(f.g.Board, m.board);
                continue;
            }
            ++accepted;
            const QString where = QStringLiteral("board %1, (%2,%3) to (%4,%5), %6 ticks, shortest %7")
                                      .arg(board_text(m.board).remove(' '))
                                      .arg(m.fromX)
                                      .arg(m.fromY)
                                      .arg(m.toX)
                                      .arg(m.toY)
                                      .arg(walked.size())
                                      .arg(shortest);
            // An accepted move must have a free path of at least one step.
            QVERIFY2(shortest >= 1, qPrintable(where));
            QVERIFY2(walked.size() <= shortest + WalkSlack, qPrintable(where));
            QVERIFY2(walks_over_free_cells(walked, m.board, from, to), qPrintable(where));
        }
    }

    void walk_with_no_free_path_lands_at_the_tick_limit()
    {
        // Nothing the move check lets through, but a replayed move is not checked.
        FlowFixture f(1);
        f.g.Board = board_from({"RB....", "B.....", "......", "......", "......"});
        f.g.SelX = f.g.WalkX = 1;
        f.g.SelY = f.g.WalkY = 1;
        f.g.DestX = 6;
        f.g.DestY = 5;
        f.g.MovingColour = Red;
        Clear_Mass(f.g);
        // start_walk begins the animation directly, without the move check that would refuse this
        // boxed-in move.
        f.flow.start_walk();
        int ticks = 0;
        // Allowing one tick past the limit makes a walk that overran WalkTickLimit fail the
        // comparison, instead of being cut off exactly at the limit.
        while (f.view.running(GameTimer::Walk) && ticks <= WalkTickLimit) {
            f.flow.Timer2_Timer();
            ++ticks;
        }
        QCOMPARE(ticks, WalkTickLimit);
        // At the limit the walker lands the balloon on the target even though no free path exists.
        QCOMPARE(f.g.Board(6, 5), Red);
        QCOMPARE(f.g.Board(1, 1), Empty);
    }

    void stuck_walker_is_refused_without_using_all_steps()
    {
        Game g = game_on({"RB....", "B.....", "......", "......", "......"}, {1, 1}, {6, 5});
        int steps = -1;
        QCOMPARE(check_walk(g, &steps), Check::Refused);
        // The check gives up once the walker is stuck, instead of spending every step up to
        // CheckStepLimit.
        QVERIFY(steps < CheckStepLimit);
    }

    void distance_map_covers_the_frame()
    {
        Game g;
        g.DestX = 3;
        g.DestY = 2;
        // A non-zero penalty is set before Clear_Mass to show that Clear_Mass resets PenaltyDown.
        g.PenaltyDown(0, 0) = 99;
        Clear_Mass(g);
        // DistanceMap is 100 minus the Manhattan distance to (3,2). The frame corner (0,0) is 3+2
        // = 5 away, giving 95, and (7,6) is 4+4 away, giving 92.
        QCOMPARE(g.DistanceMap(3, 2), 100);
        QCOMPARE(g.DistanceMap(0, 0), 95);
        QCOMPARE(g.DistanceMap(7, 6), 100 - 4 - 4);
        QCOMPARE(g.PenaltyDown(0, 0), 0);
    }
};

// QTEST_GUILESS_MAIN runs the test slots without a GUI application.
QTEST_GUILESS_MAIN(WalkerTest)
#include "test_walker.moc"
