// Where the computer expects the new balloons to fall: every placement where there are few, a fixed
// sample where there are many, always on free cells and never two on one cell.
#include "../support/fake_view.h"
#include "game/board.h"
#include "game/new_balloons.h"

#include <QTest>
#include <set>
#include <tuple>

using namespace trevonia;

// Checks new_balloon_placements on boards with few free cells and with many free cells.
class NewBalloonsTest : public QObject {
    Q_OBJECT

    static std::tuple<int, int, int> key(const Placement& p) { return {p.cells[0], p.cells[1], p.cells[2]}; }

private slots:
    // Placements are ordered sets of distinct free cells. Five free cells and two colours give 5 ×
    // 4 = 20, all within the limit of 30; three colours give 60, cut to 30; two free cells give 2
    // × 1 = 2 for two colours and none for three; an empty board gives 30 × 29, cut to 30.
    void placements_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("colours");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("all"); // every placement there is, each once

        const QStringList fiveFree{"RBRBR.", "BRBR.B", "RB.BRB", "BRBRB.", "RBR.BR"};
        const QStringList twoFree{"RBRBR.", "BRBRBR", "RBRBRB", "BRBRB.", "RBRBRB"};
        const QStringList empty{"......", "......", "......", "......", "......"};
        QTest::newRow("five free cells, two colours") << fiveFree << 2 << 30 << 20 << true;
        QTest::newRow("five free cells, three colours") << fiveFree << 3 << 30 << 30 << false;
        QTest::newRow("five free cells, a smaller limit") << fiveFree << 2 << 10 << 10 << false;
        QTest::newRow("two free cells, two colours") << twoFree << 2 << 30 << 2 << true;
        QTest::newRow("two free cells, three colours") << twoFree << 3 << 30 << 0 << true;
        QTest::newRow("an empty board") << empty << 2 << 30 << 30 << false;
    }

    void placements()
    {
        QFETCH(QStringList, rows);
        QFETCH(int, colours);
        QFETCH(int, limit);
        QFETCH(int, count);
        QFETCH(bool, all);
        const BoardGrid board = board_from(rows);
        const std::vector<Placement> placements = new_balloon_placements(board, colours, limit);
        QCOMPARE(int(placements.size()), count);

        std::set<std::tuple<int, int, int>> seen;
        for (const Placement& p : placements) {
            // Cell k of a placement receives colour k + 1.
            const BoardGrid placed = with_placement(board, p, colours);
            // Exactly as many free cells are filled as there are colours, so no two balloons share
            // a cell.
            QCOMPARE(count_cells(placed, Empty), count_cells(board, Empty) - colours);
            for (int k = 0; k < colours; ++k) {
                int x = 0, y = 0;
                QVERIFY(cell_of_index(p.cells[k], x, y));
                QCOMPARE(board(x, y), Empty);
                QCOMPARE(placed(x, y), k + 1);
            }
            seen.insert(key(p));
        }
        // Only when every placement is listed must the keys all differ, one key for each
        // placement.
        if (all) QCOMPARE(int(seen.size()), count);

        // The same board, the same placements: the computer's choice must not wander.
        const std::vector<Placement> again = new_balloon_placements(board, colours, limit);
        // A second call on the same board must give the same placements in the same order.
        QCOMPARE(int(again.size()), count);
        for (std::size_t i = 0; i < again.size(); ++i)
            QVERIFY(key(again[i]) == key(placements[i]));
    }
};

QTEST_GUILESS_MAIN(NewBalloonsTest)
#include "test_new_balloons.moc"
