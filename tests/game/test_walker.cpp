// The move check and the animation walk on tables of boards.
#include "../support/fake_view.h"
#include "game/walker.h"

#include <QTest>

using namespace trevonia;

Q_DECLARE_METATYPE(QList<QPoint>)

class WalkerTest : public QObject {
    Q_OBJECT

    static Game game_on(const QStringList& rows, QPoint from, QPoint to)
    {
        Game g;
        g.Board = board_from(rows);
        g.SelX = g.WalkX = from.x();
        g.SelY = g.WalkY = from.y();
        g.DestX = to.x();
        g.DestY = to.y();
        g.MovingColour = g.Board(from.x(), from.y());
        Clear_Mass(g);
        return g;
    }

private slots:
    void check_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<bool>("accepted");

        QTest::newRow("empty board, corner to corner")
            << QStringList{"R.....", "......", "......", "......", "......"} << QPoint(1, 1) << QPoint(6, 5)
            << true;
        QTest::newRow("adjacent cell") << QStringList{"R.....", "......", "......", "......", "......"}
                                       << QPoint(1, 1) << QPoint(2, 1) << true;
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
        QCOMPARE(check_walk(g, &steps), Check::Accepted);
        QCOMPARE(steps, 1);
    }

    void animation_path_on_empty_board()
    {
        // Ties go right before down: along row 1, then down column 6.
        Game g = game_on({"R.....", "......", "......", "......", "......"}, {1, 1}, {6, 5});
        QList<QPoint> path;
        while (!(g.WalkX == 6 && g.WalkY == 5) && path.size() < 50) {
            walker_step(g, WalkChosenPenalty, false);
            path << QPoint(g.WalkX, g.WalkY);
        }
        const QList<QPoint> expected{{2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {6, 2}, {6, 3}, {6, 4}, {6, 5}};
        QCOMPARE(path, expected);
        QCOMPARE(g.Board(6, 5), Red);
        QCOMPARE(g.Board(1, 1), Empty);
    }

    void stuck_walker_is_refused_without_using_all_steps()
    {
        Game g = game_on({"RB....", "B.....", "......", "......", "......"}, {1, 1}, {6, 5});
        int steps = -1;
        QCOMPARE(check_walk(g, &steps), Check::Refused);
        QVERIFY(steps < CheckStepLimit);
    }

    void distance_map_covers_the_frame()
    {
        Game g;
        g.DestX = 3;
        g.DestY = 2;
        g.PenaltyDown(0, 0) = 99;
        Clear_Mass(g);
        QCOMPARE(g.DistanceMap(3, 2), 100);
        QCOMPARE(g.DistanceMap(0, 0), 95);
        QCOMPARE(g.DistanceMap(7, 6), 100 - 4 - 4);
        QCOMPARE(g.PenaltyDown(0, 0), 0);
    }
};

QTEST_GUILESS_MAIN(WalkerTest)
#include "test_walker.moc"
