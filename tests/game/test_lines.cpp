// Lines of four, five and six: every window, overlaps, scores and the burst sounds.
#include "../support/fake_view.h"
#include "game/lines.h"

#include <QTest>

using namespace trevonia;

// Checks find_lines on the 6-by-5 board: the list of straight windows, the score of each window
// alone, lines that share cells, the player who scores and the burst sounds.
class LinesTest : public QObject {
    Q_OBJECT

    static Game one_player_on(const QStringList& rows)
    {
        // Game type 1 is the one-player game, so every line found here scores to Score1.
        Game g;
        g.GameType = 1;
        g.Board = board_from(rows);
        return g;
    }

private slots:
    // The 64 windows are every run of four, five or six cells: rows give 15 + 10 + 5, columns of
    // five give 12 + 6, and each diagonal direction gives 6 of four and 2 of five, so 30 + 18 + 16
    // = 64.
    void there_are_64_distinct_straight_windows()
    {
        const auto& windows = line_windows();
        QCOMPARE(int(windows.size()), 64);
        QSet<QString> seen;
        for (const LineWindow& w : windows) {
            // Four cells are worth one unit, five are worth two and six are worth three.
            QCOMPARE(int(w.cells.size()), w.units + 3);
            // The step between the first two cells must repeat between every later pair of
            // neighbours, so each window is straight.
            const int dx = w.cells[1].first - w.cells[0].first;
            const int dy = w.cells[1].second - w.cells[0].second;
            QString key;
            for (size_t i = 0; i < w.cells.size(); ++i) {
                auto [x, y] = w.cells[i];
                QVERIFY(x >= 1 && x <= 6 && y >= 1 && y <= 5);
                if (i > 0) {
                    QCOMPARE(x - w.cells[i - 1].first, dx);
                    QCOMPARE(y - w.cells[i - 1].second, dy);
                }
            }
            // Sorting the cells gives a window and its reverse the same key, so a run listed twice
            // in opposite directions fails as a duplicate.
            auto cells = w.cells;
            std::sort(cells.begin(), cells.end());
            for (auto [x, y] : cells)
                key += QStringLiteral("%1%2 ").arg(x).arg(y);
            QVERIFY2(!seen.contains(key), qPrintable(key));
            seen.insert(key);
        }
    }

    void every_window_scores_alone_data()
    {
        QTest::addColumn<int>("window");
        for (int i = 0; i < int(line_windows().size()); ++i)
            QTest::addRow("window %d", i) << i;
    }

    // Each window is filled alone with one colour on an otherwise empty board, and it must score
    // exactly its own units in that colour.
    void every_window_scores_alone()
    {
        QFETCH(int, window);
        const LineWindow& w = line_windows()[window];
        for (int colour = 1; colour <= 3; ++colour) {
            Game g = one_player_on({});
            for (auto [x, y] : w.cells)
                g.Board(x, y) = colour;
            // With colour 1 all three passes sound red, which gives three entries; with colour 3
            // only the last pass finds a line, which gives one entry.
            const LinesFound found = find_lines(g);
            QCOMPARE(g.Score1, w.units);
            QCOMPARE(found.units[colour], w.units);
            // The last colour found sounds again after every later colour's pass.
            QCOMPARE(found.sounds, QList<int>(4 - colour, colour));
            for (auto [x, y] : w.cells)
                QCOMPARE(g.Board(x, y), Bursting);
            QCOMPARE(count_cells_marked(g), int(w.cells.size()));
            // Finding a line clears the flag that says no line was made this turn.
            QCOMPARE(g.NoLineThisTurn, false);
        }
    }

    void overlaps_count_once_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("units");
        QTest::addColumn<int>("burst");
        // A row of six counts once as three units, not as its two fives and three fours.
        QTest::newRow("row of six") << QStringList{"RRRRRR", "......", "......", "......", "......"} << 3
                                    << 6;
        QTest::newRow("column of five holds two of four")
            << QStringList{"G.....", "G.....", "G.....", "G.....", "G....."} << 2 << 5;
        // The row takes the shared corner first, so the column keeps only its lower four cells:
        // two units plus one, and 5 + 5 - 1 = 9 cells burst.
        QTest::newRow("row and column sharing a corner")
            << QStringList{"RRRRR.", "R.....", "R.....", "R.....", "R....."} << 3 << 9;
        QTest::newRow("three in a line score nothing")
            << QStringList{"RRR...", "......", "......", "......", "......"} << 0 << 0;
        // The first diagonal takes the shared centre, so the second is no line any more.
        QTest::newRow("cross of two diagonals of five")
            << QStringList{"B...B.", ".B.B..", "..B...", ".B.B..", "B...B."} << 2 << 5;
        // A cell of another colour splits the four into two pairs.
        QTest::newRow("four broken by another colour")
            << QStringList{"RRGRR.", "......", "......", "......", "......"} << 0 << 0;
    }

    void overlaps_count_once()
    {
        QFETCH(QStringList, rows);
        QFETCH(int, units);
        QFETCH(int, burst);
        Game g = one_player_on(rows);
        find_lines(g);
        QCOMPARE(g.Score1, units);
        QCOMPARE(count_cells_marked(g), burst);
        // The no-line flag is set exactly when nothing scored.
        QCOMPARE(g.NoLineThisTurn, units == 0);
    }

    // In a three-player game a line scores for the player of its colour: green is colour 3, so
    // Score3 gains the unit although player 1 is to move.
    void multi_player_lines_score_for_their_colour()
    {
        Game g;
        g.GameType = 3;
        g.Board = board_from({"GGGG..", "......", "......", "......", "......"});
        g.CurrentPlayer = 1;
        find_lines(g);
        QCOMPARE(g.Score1, 0);
        QCOMPARE(g.Score3, 1);
    }

    void burst_sound_repeats_the_last_colour_found()
    {
        // Red and green lines: red after the red pass, red again after the blue pass, then green.
        Game g = one_player_on({"RRRR..", "......", "GGGG..", "......", "......"});
        const LinesFound found = find_lines(g);
        QCOMPARE(found.sounds, (QList<int>{1, 1, 3}));
        // Both lines are four long, so only the flag for fours is set.
        QVERIFY(g.FourFound);
        QVERIFY(!g.FiveFound && !g.SixFound);
    }

private:
    // Counts the cells marked to burst over the whole board, with x from 1 to 6 and y from 1 to 5.
    static int count_cells_marked(const Game& g)
    {
        int n = 0;
        for (int x = 1; x <= 6; ++x)
            for (int y = 1; y <= 5; ++y)
                n += g.Board(x, y) == Bursting;
        return n;
    }
};

QTEST_GUILESS_MAIN(LinesTest)
#include "test_lines.moc"
