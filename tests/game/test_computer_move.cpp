// The computer's move choice on boards where the right move is plain, and on random boards where any
// move it makes must be one the player's move check accepts.
#include "../support/fake_view.h"
#include "game/board.h"
#include "game/computer_move.h"
#include "random_moves.h"

#include <QPoint>
#include <QTest>

using namespace trevonia;

class ComputerMoveTest : public QObject {
    Q_OBJECT

    static Game game_on(int type, int player, const QStringList& rows, int score1 = 0, int score2 = 0)
    {
        Game g;
        g.GameType = type;
        g.CurrentPlayer = g.LastPlayer = player;
        // Each string is a row from the top, so the character at index i of string j is cell (i +
        // 1, j + 1); R is player 1 and B player 2.
        g.Board = board_from(rows);
        g.Score1 = score1;
        g.Score2 = score2;
        return g;
    }

private slots:
    // Where a longer line could still grow, the computer may rather build it; these boards leave no room.
    void makes_the_plain_move_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("player");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QPoint>("score"); // player 1 : player 2
        QTest::addColumn<QPoint>("from");  // (0, 0): any balloon that can get there
        QTest::addColumn<QPoint>("to");

        // Row 1 has reds at x 1 to 3 and a gap at x 4; the only other red is at (3,5), so it must
        // move to (4,1) to make four.
        QTest::newRow("completes a row of four")
            << 2 << 1 << QStringList{"RRR.B.", "......", "....B.", "......", "..R..B"} << QPoint(0, 0)
            << QPoint(3, 5) << QPoint(4, 1);
        QTest::newRow("completes a column of four for blue")
            << 2 << 2 << QStringList{"R....B", "..R..B", ".....B", "B.....", "R....R"} << QPoint(0, 0)
            << QPoint(1, 4) << QPoint(6, 4);
        // From is (0,0), so any red may fill (3,1); the one at (6,4) is the only red outside the
        // row, and moving it there makes five.
        QTest::newRow("completes a line of five")
            << 2 << 1 << QStringList{"RR.RRB", "......", "....B.", "B....R", ".....B"} << QPoint(0, 0)
            << QPoint(0, 0) << QPoint(3, 1);
        QTest::newRow("completes a diagonal")
            << 2 << 1 << QStringList{"R....R", ".R....", "..R...", "......", "B...B."} << QPoint(0, 0)
            << QPoint(6, 1) << QPoint(4, 4);
        QTest::newRow("blocks a row of three with a free end")
            << 2 << 1 << QStringList{"R.....", "......", "BBB...", "......", ".....B"} << QPoint(0, 0)
            << QPoint(1, 1) << QPoint(4, 3);
        QTest::newRow("blocks a column of three with a free end")
            << 2 << 2 << QStringList{"....RB", "....R.", "....R.", "......", "R....."} << QPoint(0, 0)
            << QPoint(6, 1) << QPoint(5, 4);
        QTest::newRow("blocks a diagonal of three")
            << 2 << 1 << QStringList{"...B..", "..B...", ".B....", "......", "R....B"} << QPoint(0, 0)
            << QPoint(1, 5) << QPoint(1, 4);
        // Two free cells: any move that bursts nothing ends the game, lost 0 : 2.
        QTest::newRow("behind at the end, a line keeps the game going")
            << 2 << 1 << QStringList{"RRR.GB", "BGG.BB", "GGBRGB", "GBBGGG", "BBBGGG"} << QPoint(0, 2)
            << QPoint(4, 3) << QPoint(4, 1);
    }

    void makes_the_plain_move()
    {
        QFETCH(int, type);
        QFETCH(int, player);
        QFETCH(QStringList, rows);
        QFETCH(QPoint, score);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        const Game g = game_on(type, player, rows, score.x(), score.y());
        // Three seeds: where the best move is plain, the choice must not depend on the random
        // numbers.
        for (unsigned seed : {1u, 2u, 3u}) {
            ScriptedRandom random(seed);
            const std::optional<ComputerMove> m = choose_computer_move(g, random);
            QVERIFY(m.has_value());
            QCOMPARE(QPoint(m->toX, m->toY), to);
            if (!from.isNull()) QCOMPARE(QPoint(m->fromX, m->fromY), from);
            // The source cell holds the mover's own number, which is how the player ties to a
            // colour.
            QCOMPARE(g.Board(m->fromX, m->fromY), player);
        }
    }

    void reports_no_move_data()
    {
        QTest::addColumn<int>("player");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("its balloons are walled in")
            << 1 << QStringList{"RB....", "B.....", ".....B", "....BR", "....BB"};
        QTest::newRow("it has no balloon")
            << 2 << QStringList{"R.....", "......", "......", "......", "......"};
        // No empty cell is left, so there is nowhere to move to.
        QTest::newRow("the board is full")
            << 1 << QStringList{"RBGRBG", "GRBGRB", "BGRBGR", "RBGRBG", "GRBGRB"};
    }

    void reports_no_move()
    {
        QFETCH(int, player);
        QFETCH(QStringList, rows);
        ScriptedRandom random(5);
        QVERIFY(!choose_computer_move(game_on(2, player, rows), random).has_value());
    }

    // On busy and empty boards alike: its own colour, to a free cell, accepted by the walker, and the
    // same move again for the same random numbers.
    void every_move_is_legal_and_repeatable()
    {
        // A fixed seed gives the same 300 boards on every run.
        RandomMoves boards(77);
        int moved = 0;
        for (int i = 0; i < 300; ++i) {
            Game g;
            // Game types 2 and 3 alternate, and the mover cycles through the players that type
            // has.
            g.GameType = 2 + i % 2;
            g.Board = boards.next().board;
            g.CurrentPlayer = 1 + i % players_of(g.GameType);
            // Two generators with the same seed must lead to the same move, or to no move in both
            // cases.
            ScriptedRandom a(i), b(i);
            const std::optional<ComputerMove> m = choose_computer_move(g, a);
            QCOMPARE(choose_computer_move(g, b), m);
            if (!m) {
                // Giving up is allowed only when no free move exists or the board has no empty
                // cell.
                QVERIFY(free_moves(g).empty() || count_cells(g.Board, Empty) == 0);
                continue;
            }
            ++moved;
            QCOMPARE(g.Board(m->fromX, m->fromY), g.CurrentPlayer);
            QCOMPARE(g.Board(m->toX, m->toY), Empty);
            QVERIFY(passes_move_check(g, *m));
        }
        // At least 201 of the 300 boards must yield a move, so the legality checks are not passed
        // merely by boards where nothing moved.
        QVERIFY(moved > 200);
    }
};

QTEST_GUILESS_MAIN(ComputerMoveTest)
#include "test_computer_move.moc"
