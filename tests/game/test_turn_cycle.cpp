// Whole turns played through the game window's clicks and timers: walks, lines bursting and scoring,
// the turn passing, the skip-turn button and clicks on the next-balloon previews.
#include "../support/game_window_fixture.h"
#include "game/board.h"
#include "ui/lettering.h"

#include <QLabel>
#include <QPoint>
#include <QTest>

using namespace trevonia;

namespace {

// Picture names indexed by board code. Code 0, an empty cell, shows no picture.
const char* const Pictures[] = {"", "balloon_red", "balloon_blue", "balloon_green"};
// Label fill colours by player number. Only the player to move gets his.
const char* const LabelColours[] = {"", "#ff0000", "#0000ff", "#0f8803"};
// Board letters by colour code. row_of uses them to spell a player's balloons.
const char Letters[] = {'.', 'R', 'B', 'G'};

// A game window with three names, fixed scores and previews, and random cells fed from the test,
// so that a turn's outcome is fixed in advance.
struct Fixture : GameWindowFixture {
    Fixture(int type, int player) : GameWindowFixture(3)
    {
        start(type);
        g.PlayerName1 = QStringLiteral("Оля");
        g.PlayerName2 = QStringLiteral("Тарас");
        g.PlayerName3 = QStringLiteral("Ірина");
        g.CurrentPlayer = g.LastPlayer = player;
        // Player k starts on 3 + k points. The checks compare against 3 + k plus what the turn
        // earned.
        g.Score1 = 4;
        g.Score2 = 5;
        g.Score3 = 6;
        // Slot 0 is unused, and the previews are blue, green, blue in that order.
        g.NextBalloons = {0, Blue, Green, Blue};
        g.NoLineThisTurn = true;
        // No previous placement: the turn change draws every new balloon's cell.
        g.RandX = g.RandY = 0;
    }

    // The cells the turn change will draw for its new balloons, in order.
    void arrive_at(const QList<QPoint>& cells)
    {
        // Queued in order: the first cell drawn at the turn change takes the first new balloon.
        for (const QPoint& p : cells)
            random.push_cell(p.x(), p.y());
    }

    // The first click selects the balloon and the second picks the target cell.
    void move(QPoint from, QPoint to)
    {
        click(from.x(), from.y());
        click(to.x(), to.y());
    }

    // Any number other than 1 or 2 reads player 3's score.
    int score(int player) const { return player == 1 ? g.Score1 : player == 2 ? g.Score2 : g.Score3; }
    // The burst sounds in the order they were played.
    QStringList booms() const { return sounds.played.filter(QStringLiteral("boom_")); }

    // Every cell shows its balloon at its home place and size.
    void check_cells_drawn()
    {
        // After a turn, no cell may hold a code above 3, such as a bursting mark. Each cell sits
        // at x * 990 + 2200 twips, so x = 1 gives 3190 and x = 6 gives 8140, and each is 740 twips
        // square.
        for (int i = 0; i < CellCount; ++i) {
            int x = 0, y = 0;
            cell_of_index(i, x, y);
            const int code = g.Board(x, y);
            QVERIFY2(code >= 0 && code <= 3, qPrintable(QStringLiteral("cell %1").arg(i)));
            QCOMPARE(cell(i)->pictureName(), QString::fromLatin1(Pictures[code]));
            QCOMPARE(cell(i)->leftTwips(), x * 990 + 2200);
            QCOMPARE(cell(i)->widthTwips(), 740);
            QCOMPARE(cell(i)->heightTwips(), 740);
        }
    }
};

// The k-th cell gets colour k + 1, so the cells take red, blue and green in turn. Two cells give
// red then blue.
BoardGrid with_balloons(BoardGrid b, const QList<QPoint>& cells)
{
    for (int k = 0; k < cells.size(); ++k)
        b(cells[k].x(), cells[k].y()) = k + 1;
    return b;
}

// For example, row_of(2, "XXX...") gives "BBB...".
QString row_of(int colour, const char* pattern)
{
    return QString::fromLatin1(pattern).replace('X', QChar::fromLatin1(Letters[colour]));
}

} // namespace

class TurnCycleTest : public QObject {
    Q_OBJECT

private slots:
    // gains holds the points each player earns from the turn, and booms the exact sequence of
    // burst sounds.
    void a_move_bursts_its_lines_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("player");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QList<QPoint>>("arrivals");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("burst");
        QTest::addColumn<QList<int>>("gains"); // players 1, 2, 3
        QTest::addColumn<QStringList>("booms");

        // The expected sound lists are three reds, two blues or a single green.
        const QStringList none;
        const QStringList red(3, "boom_red.wav"), blue(2, "boom_blue.wav"), green{"boom_green.wav"};
        // Red at (1,1) to (3,1) and (4,2). The step to (4,1) makes a row of four, which earns 1
        // point. The points are the line length minus 3, so five gives 2 and six gives 3.
        QTest::newRow("row of four") << 1 << 1
                                     << QStringList{"RRR...", "...R..", "......", "..B...", ".G...."}
                                     << QPoint(4, 2) << QPoint(4, 1) << QList<QPoint>{}
                                     << QStringList{"......", "......", "......", "..B...", ".G...."} << 4
                                     << QList<int>{1, 0, 0} << red;
        QTest::newRow("row of five, the balloon moved into its middle")
            << 1 << 1 << QStringList{"RR.RR.", "..R...", "......", "..B...", ".G...."} << QPoint(3, 2)
            << QPoint(3, 1) << QList<QPoint>{}
            << QStringList{"......", "......", "......", "..B...", ".G...."} << 5 << QList<int>{2, 0, 0}
            << red;
        QTest::newRow("row of six") << 1 << 1 << QStringList{"RRR.RR", "...R..", "......", "..B...", ".G...."}
                                    << QPoint(4, 2) << QPoint(4, 1) << QList<QPoint>{}
                                    << QStringList{"......", "......", "......", "..B...", ".G...."} << 6
                                    << QList<int>{3, 0, 0} << red;
        // Green steps from (3,4) to (2,4) and completes (2,1) to (2,4).
        QTest::newRow("column of four")
            << 1 << 1 << QStringList{".G....", ".G....", ".G....", "..G...", "....B."} << QPoint(3, 4)
            << QPoint(2, 4) << QList<QPoint>{}
            << QStringList{"......", "......", "......", "......", "....B."} << 4 << QList<int>{1, 0, 0}
            << green;
        // Blue steps from (1,3) to (2,3) and completes column 2 from row 1 to row 5.
        QTest::newRow("column of five")
            << 1 << 1 << QStringList{".B....", ".B....", "B.....", ".B....", ".B..R."} << QPoint(1, 3)
            << QPoint(2, 3) << QList<QPoint>{}
            << QStringList{"......", "......", "......", "......", "....R."} << 5 << QList<int>{2, 0, 0}
            << blue;
        // Red steps from (5,4) to (4,4) and completes (1,1), (2,2), (3,3), (4,4).
        QTest::newRow("diagonal of four down to the right")
            << 1 << 1 << QStringList{"R.....", ".R....", "..R...", "....R.", "B....."} << QPoint(5, 4)
            << QPoint(4, 4) << QList<QPoint>{}
            << QStringList{"......", "......", "......", "......", "B....."} << 4 << QList<int>{1, 0, 0}
            << red;
        // Green steps from (4,4) to (4,3) and completes (2,1), (3,2), (4,3), (5,4), (6,5).
        QTest::newRow("diagonal of five down to the right")
            << 1 << 1 << QStringList{".G....", "..G...", "......", "...GG.", "R....G"} << QPoint(4, 4)
            << QPoint(4, 3) << QList<QPoint>{}
            << QStringList{"......", "......", "......", "......", "R....."} << 5 << QList<int>{2, 0, 0}
            << green;
        // Blue steps from (1,4) to (1,5) and completes (1,5), (2,4), (3,3), (4,2).
        QTest::newRow("diagonal of four up to the right")
            << 1 << 1 << QStringList{"......", "...B..", "..B...", "BB....", ".....G"} << QPoint(1, 4)
            << QPoint(1, 5) << QList<QPoint>{}
            << QStringList{"......", "......", "......", "......", ".....G"} << 4 << QList<int>{1, 0, 0}
            << blue;
        // Red steps from (4,2) to (4,3) and completes (2,5), (3,4), (4,3), (5,2), (6,1).
        QTest::newRow("diagonal of five up to the right")
            << 1 << 1 << QStringList{"B....R", "...RR.", "......", "..R...", ".R...."} << QPoint(4, 2)
            << QPoint(4, 3) << QList<QPoint>{}
            << QStringList{"B.....", "......", "......", "......", "......"} << 5 << QList<int>{2, 0, 0}
            << red;
        // Each balloon bursts with one line only: the row, found first, takes the shared balloon.
        QTest::newRow("row and column through the moved balloon: the row takes it")
            << 1 << 1 << QStringList{"......", "RRR.R.", "...R..", "...R..", "...R.."} << QPoint(5, 2)
            << QPoint(4, 2) << QList<QPoint>{}
            << QStringList{"......", "......", "...R..", "...R..", "...R.."} << 4 << QList<int>{1, 0, 0}
            << red;
        // The column came with the last new balloons; the row takes the corner, the column's other
        // four still make a line of their own.
        QTest::newRow("the move's row and a waiting column sharing a corner")
            << 1 << 1 << QStringList{"RR.RR.", "R.R...", "R.....", "R.....", "R....B"} << QPoint(3, 2)
            << QPoint(3, 1) << QList<QPoint>{}
            << QStringList{"......", "......", "......", "......", ".....B"} << 9 << QList<int>{3, 0, 0}
            << red;
        // The red row of four and the waiting green row of four burst together: 8 balloons and 1 +
        // 1 points, all to player 1 in a one-player game.
        QTest::newRow("lines of two colours in one turn")
            << 1 << 1 << QStringList{"RRR...", "...R..", "......", "GGGG..", ".....B"} << QPoint(4, 2)
            << QPoint(4, 1) << QList<QPoint>{}
            << QStringList{"......", "......", "......", "......", ".....B"} << 8 << QList<int>{2, 0, 0}
            << QStringList{"boom_red.wav", "boom_red.wav", "boom_green.wav"};
        // No line forms, so the previews land on the queued cells in order. Blue goes to (6,5),
        // green to (5,5) and blue to (4,5).
        QTest::newRow("three in a line stay, the previews arrive")
            << 1 << 1 << QStringList{"RR....", "..R...", "......", "......", "......"} << QPoint(3, 2)
            << QPoint(3, 1) << QList<QPoint>{{6, 5}, {5, 5}, {4, 5}}
            << QStringList{"RRR...", "......", "......", "......", "...BGB"} << 0 << QList<int>{0, 0, 0}
            << none;

        // Lines score for the player of their colour, whoever moved.
        QTest::newRow("two players: red row for player 1")
            << 2 << 1 << QStringList{"RRR...", "...R..", "......", "......", "B....."} << QPoint(4, 2)
            << QPoint(4, 1) << QList<QPoint>{{6, 5}, {6, 4}}
            << QStringList{"......", "......", "......", ".....B", "B....R"} << 4 << QList<int>{1, 0, 0}
            << red;
        // Player 2 moves and earns 2 points for the blue five. The new red and blue arrive at
        // (6,5) and (6,4) despite the line.
        QTest::newRow("two players: blue column of five for player 2")
            << 2 << 2 << QStringList{".B....", ".B....", "B.....", ".B....", ".B..R."} << QPoint(1, 3)
            << QPoint(2, 3) << QList<QPoint>{{6, 5}, {6, 4}}
            << QStringList{"......", "......", "......", ".....B", "....RR"} << 5 << QList<int>{0, 2, 0}
            << blue;
        // Player 1's red row and the blue row of four already standing both burst, each scoring 1
        // for its own player.
        QTest::newRow("two players: a waiting blue row scores on player 1's move")
            << 2 << 1 << QStringList{"RRR...", "...R..", "......", "BBBB..", "B....."} << QPoint(4, 2)
            << QPoint(4, 1) << QList<QPoint>{{6, 5}, {6, 4}}
            << QStringList{"......", "......", "......", ".....B", "B....R"} << 8 << QList<int>{1, 1, 0}
            << QStringList{"boom_red.wav", "boom_blue.wav", "boom_blue.wav"};
        // Player 3's green five bursts. No new balloons come, and the green at (3,5) is not part
        // of the line, so it stays.
        QTest::newRow("three players: green diagonal of five for player 3")
            << 3 << 3 << QStringList{".G...R", "..G...", "......", "...GG.", "B.G..G"} << QPoint(4, 4)
            << QPoint(4, 3) << QList<QPoint>{}
            << QStringList{".....R", "......", "......", "......", "B.G..."} << 5 << QList<int>{0, 0, 2}
            << green;
    }

    void a_move_bursts_its_lines()
    {
        QFETCH(int, type);
        QFETCH(int, player);
        QFETCH(QStringList, before);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QList<QPoint>, arrivals);
        QFETCH(QStringList, after);
        QFETCH(int, burst);
        QFETCH(QList<int>, gains);
        QFETCH(QStringList, booms);

        Fixture f(type, player);
        f.put_board(before);
        f.arrive_at(arrivals);
        // What the burst shows: the marked balloons keep their pictures, then shrink.
        int marked = -1;
        bool pictures = true, shrunk = false;
        // Each tick counts the cells marked Bursting and checks that each of them still shows a
        // picture. The last tick's count is what gets compared.
        QObject::connect(f.timer(3), &QTimer::timeout, [&] {
            marked = count_cells(f.g.Board, Bursting);
            for (int i = 0; i < CellCount; ++i) {
                int x = 0, y = 0;
                cell_of_index(i, x, y);
                if (f.g.Board(x, y) == Bursting) pictures = pictures && !f.cell(i)->pictureName().isEmpty();
            }
        });
        // Any cell narrower than 740 twips on a timer 8 tick shows that the burst shrank
        // something.
        QObject::connect(f.timer(8), &QTimer::timeout, [&] {
            for (int i = 0; i < CellCount; ++i)
                shrunk = shrunk || f.cell(i)->widthTwips() < 740;
        });

        f.move(from, to);
        // The walk has started as soon as the second click lands.
        QVERIFY(f.timer(2)->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(f.turn_over(), 20000);

        QCOMPARE(marked, burst);
        QVERIFY(pictures);
        // Shrinking happens only when something burst.
        QCOMPARE(shrunk, burst > 0);
        QCOMPARE(board_text(f.g.Board), board_text(board_from(after)));
        for (int k = 1; k <= players_of(type); ++k) {
            QCOMPARE(f.score(k), 3 + k + gains[k - 1]);
            // The player's score label, at index k + 2, shows the same total as the game.
            QCOMPARE(parts::Label3(f.window, k + 2)->text(), QString::number(3 + k + gains[k - 1]));
        }
        QCOMPARE(f.booms(), booms);
        f.check_cells_drawn();
        // The flag is back to its starting value once the turn is over.
        QCOMPARE(f.g.NoLineThisTurn, true);
    }

    void the_turn_passes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("player");
        QTest::addColumn<bool>("line");
        QTest::addColumn<int>("next");
        QTest::newRow("two players, 1 to 2") << 2 << 1 << false << 2;
        QTest::newRow("two players, 2 to 1") << 2 << 2 << false << 1;
        QTest::newRow("two players, a line still passes the turn") << 2 << 1 << true << 2;
        QTest::newRow("two players, a line of player 2") << 2 << 2 << true << 1;
        QTest::newRow("three players, 1 to 2") << 3 << 1 << false << 2;
        QTest::newRow("three players, 2 to 3") << 3 << 2 << false << 3;
        QTest::newRow("three players, 3 to 1") << 3 << 3 << false << 1;
        QTest::newRow("three players, a line: player 1 again") << 3 << 1 << true << 1;
        QTest::newRow("three players, a line: player 3 again") << 3 << 3 << true << 3;
    }

    void the_turn_passes()
    {
        QFETCH(int, type);
        QFETCH(int, player);
        QFETCH(bool, line);
        QFETCH(int, next);
        // Player k plays colour k. Row 5 holds one red, one blue and, with three players, one
        // green.
        const int players = players_of(type);
        Fixture f(type, player);
        // The player's three in a row, and a fourth that either joins them or steps down.
        f.put_board({row_of(player, "XXX..."), row_of(player, "...X.."), "......", "......",
                     players == 3 ? "R.B.G." : "R.B..."});
        // Two players use the first two cells and three players use all three.
        const QList<QPoint> cells{{6, 2}, {6, 3}, {6, 4}};
        f.arrive_at(cells);
        BoardGrid expected = f.g.Board;
        // Stepping up from (4,2) to (4,1) completes row 1. Stepping down to (4,3) completes
        // nothing.
        const QPoint from(4, 2), to = line ? QPoint(4, 1) : QPoint(4, 3);
        expected(from.x(), from.y()) = Empty;
        expected(to.x(), to.y()) = player;
        // A line clears (1,1) to (4,1).
        if (line)
            for (int x = 1; x <= 4; ++x)
                expected(x, 1) = Empty;
        // Two players get a red and a blue balloon after every turn, three players only without a line.
        if (players == 2 || !line) expected = with_balloons(expected, cells.mid(0, players));

        f.move(from, to);
        QVERIFY(f.timer(2)->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(f.turn_over(), 20000);

        QCOMPARE(board_text(f.g.Board), board_text(expected));
        QCOMPARE(f.g.CurrentPlayer, next);
        QCOMPARE(f.g.LastPlayer, player);
        // Once new balloons have come, the previews read 1, 2, 3 by slot number.
        if (players == 2 || !line)
            for (int k = 1; k <= players; ++k)
                QCOMPARE(f.g.NextBalloons[k], k);
        // The skip-turn button is back and usable for the next player.
        QVERIFY(parts::Command1(f.window)->isVisible() && parts::Command1(f.window)->isEnabled());
        // The labels of the player to move are picked out in his colour.
        for (int k = 1; k <= players; ++k)
            for (Lettering* label : {parts::Label3(f.window, k - 1), parts::Label3(f.window, k + 2)}) {
                // Both labels of the player to move get a white plate and his colour. All the
                // others get a grey plate and some other fill.
                QCOMPARE(label->plate(), k == next ? QColor(0xff, 0xff, 0xff) : QColor(0xc0, 0xc0, 0xc0));
                QCOMPARE(label->fill() == QColor(LabelColours[k]), k == next);
            }
        // The turn is saved with the new player to move.
        Game back;
        // The saved game is looked up by the same player code and type.
        back.PlayerCode = f.g.PlayerCode;
        back.GameType = type;
        f.store.Read_Game(back);
        QCOMPARE(back.CurrentPlayer, next);
        QCOMPARE(board_text(back.TurnBoard), board_text(expected));
    }

    void the_skip_turn_button_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("player");
        QTest::addColumn<int>("waiting"); // colour of a line left by the last new balloons, 0 for none
        QTest::addColumn<int>("next");
        QTest::newRow("two players, 1 skips") << 2 << 1 << 0 << 2;
        QTest::newRow("two players, 2 skips") << 2 << 2 << 0 << 1;
        QTest::newRow("two players, a waiting blue line bursts for player 2") << 2 << 1 << 2 << 2;
        QTest::newRow("three players, 1 skips") << 3 << 1 << 0 << 2;
        QTest::newRow("three players, 2 skips") << 3 << 2 << 0 << 3;
        QTest::newRow("three players, 3 skips") << 3 << 3 << 0 << 1;
        QTest::newRow("three players, a waiting green line keeps player 1") << 3 << 1 << 3 << 1;
    }

    void the_skip_turn_button()
    {
        QFETCH(int, type);
        QFETCH(int, player);
        QFETCH(int, waiting);
        QFETCH(int, next);
        const int players = players_of(type);
        Fixture f(type, player);
        // The waiting line is a row of four of the waiting colour across (1,1) to (4,1). Row 5
        // gives each player a balloon to select.
        f.put_board({waiting ? row_of(waiting, "XXXX..") : QStringLiteral("......"), "......", "......",
                     "......", players == 3 ? "R.B.G." : "R.B..."});
        const QList<QPoint> cells{{6, 2}, {6, 3}, {6, 4}};
        f.arrive_at(cells);
        BoardGrid expected = f.g.Board;
        if (waiting)
            for (int x = 1; x <= 4; ++x)
                expected(x, 1) = Empty;
        // With three players, the waiting line stops the new balloons, as a move's line does.
        if (players == 2 || !waiting) expected = with_balloons(expected, cells.mid(0, players));

        // A balloon shaking when the button is pressed is let go.
        f.click(2 * player - 1, 5);
        // Selecting starts the shaking timer.
        QVERIFY(f.g.Selected && f.timer(1)->isActive());
        QVERIFY(parts::Command1(f.window)->isVisible() && parts::Command1(f.window)->isEnabled());
        f.skip_turn();
        QVERIFY(!f.g.Selected && !f.timer(1)->isActive());
        // Until the turn has changed the button cannot skip a second time.
        QVERIFY(!parts::Command1(f.window)->isEnabled());
        // No walk happens. Timer 3, which marks bursts in a_move_bursts_its_lines, runs straight
        // away.
        QVERIFY(f.timer(3)->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(f.turn_over() && parts::Command1(f.window)->isEnabled(), 20000);

        QCOMPARE(board_text(f.g.Board), board_text(expected));
        QCOMPARE(f.g.CurrentPlayer, next);
        for (int k = 1; k <= players; ++k)
            QCOMPARE(f.score(k), 3 + k + (k == waiting ? 1 : 0));
        QCOMPARE(f.booms().isEmpty(), waiting == 0);
        // The balloon never walked, so no step sound was played.
        QCOMPARE(f.played("step.wav"), 0);
        f.check_cells_drawn();
    }

    void a_walk_lands_on_its_target_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        // For a straight walk the ticks equal the cells covered, and one fewer step sound is
        // played.
        QTest::addColumn<int>("ticks"); // 0: not a straight walk, any number of ticks
        QTest::newRow("one cell right") << QStringList{"......", "......", ".R....", "......", "B....."}
                                        << QPoint(2, 3) << QPoint(3, 3) << 1;
        QTest::newRow("one cell up") << QStringList{"......", "......", ".R....", "......", "B....."}
                                     << QPoint(2, 3) << QPoint(2, 2) << 1;
        QTest::newRow("three cells left") << QStringList{"......", "......", "....G.", "......", "B....."}
                                          << QPoint(5, 3) << QPoint(2, 3) << 3;
        QTest::newRow("four cells down") << QStringList{"...B..", "......", "......", "......", "R....."}
                                         << QPoint(4, 1) << QPoint(4, 5) << 4;
        QTest::newRow("across the board") << QStringList{"R.....", "......", "......", "......", "......"}
                                          << QPoint(1, 1) << QPoint(6, 5) << 0;
        QTest::newRow("round a balloon in the way")
            << QStringList{"......", "......", "RB....", "......", "......"} << QPoint(1, 3) << QPoint(3, 3)
            << 0;
    }

    void a_walk_lands_on_its_target()
    {
        QFETCH(QStringList, before);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(int, ticks);
        // A one-player game with player 1 to move.
        Fixture f(1, 1);
        f.put_board(before);
        // Each board holds only one balloon of the walking colour, so scanning for that colour
        // finds the walker.
        const int colour = f.g.Board(from.x(), from.y());
        f.arrive_at({{6, 3}, {6, 4}, {5, 5}});

        // Each tick shows the balloon one cell further, on one cell only, with the board locked.
        int seen = 0;
        QPoint at = from;
        bool oneCellAtATime = true, locked = true;
        BoardGrid landed{};
        // Qt calls a signal's slots in the order they were connected, so this one sees the board
        // after any handler connected earlier to the same timer. The tick on which the timer has
        // stopped is the landing.
        QObject::connect(f.timer(2), &QTimer::timeout, [&] {
            ++seen;
            QList<QPoint> cells;
            for (int x = 1; x <= 6; ++x)
                for (int y = 1; y <= 5; ++y)
                    if (f.g.Board(x, y) == colour) cells << QPoint(x, y);
            oneCellAtATime = oneCellAtATime && cells.size() == 1 && (cells[0] - at).manhattanLength() <= 1;
            if (!cells.isEmpty()) at = cells[0];
            if (f.timer(2)->isActive()) {
                // While walking, both the first board cell (0) and the last (29) refuse clicks.
                locked = locked && !f.cell(0)->isEnabled() && !f.cell(29)->isEnabled();
            } else {
                landed = f.g.Board;
            }
        });

        f.move(from, to);
        QVERIFY(f.timer(2)->isActive());
        // The check walk leaves the board as it was; the walk itself moves the balloon.
        QCOMPARE(board_text(f.g.Board), board_text(board_from(before)));
        QTRY_VERIFY_WITH_TIMEOUT(f.turn_over(), 20000);

        QVERIFY(oneCellAtATime);
        QVERIFY(locked);
        QCOMPARE(landed(to.x(), to.y()), colour);
        QCOMPARE(landed(from.x(), from.y()), Empty);
        // For example, three cells left takes 3 ticks and 2 step sounds.
        if (ticks) {
            QCOMPARE(seen, ticks);
            QCOMPARE(f.played("step.wav"), ticks - 1);
        }
        // Then the three previews arrive and the board takes clicks again.
        QCOMPARE(f.g.Board(to.x(), to.y()), colour);
        QCOMPARE(f.g.Board(from.x(), from.y()), Empty);
        // The arrivals take the previews in order: blue, green, blue.
        QCOMPARE(f.g.Board(6, 3), Blue);
        QCOMPARE(f.g.Board(6, 4), Green);
        QCOMPARE(f.g.Board(5, 5), Blue);
        // The walk itself keeps the count of empty cells, and the three arrivals take away three.
        QCOMPARE(count_cells(f.g.Board, Empty), count_cells(board_from(before), Empty) - 3);
        f.check_cells_drawn();
    }

    // A preview is no cell: a click on it is taken as a click on the cell of the click before.
    void a_click_on_a_preview_data()
    {
        QTest::addColumn<QList<QPoint>>("clicks");
        QTest::addColumn<int>("preview");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QPoint>("selection");
        QTest::addColumn<int>("chimes");
        QTest::addColumn<bool>("moves");
        // On the board: a green balloon walled in at (1, 1), a red one at (2, 2), a blue one at (4, 4).
        const QPoint walled(1, 1), red(2, 2), blue(4, 4), free(5, 4), none(0, 0);
        // The empty cell (6,1) was clicked last, and the preview click does nothing.
        QTest::newRow("after an empty cell: nothing")
            << QList<QPoint>{{6, 1}} << 1 << false << none << 0 << false;
        // Red is selected and then let go. The preview click selects it again with one chime.
        QTest::newRow("after a deselect: the same balloon again")
            << QList<QPoint>{red, red} << 2 << true << red << 1 << false;
        // Red is selected, let go and selected again. The preview click lets it go.
        QTest::newRow("selected, the target before was the balloon itself: deselects")
            << QList<QPoint>{red, red, red} << 3 << false << none << 0 << false;
        // After red, red, blue, the preview click leaves red selected and shaking, with one chime.
        QTest::newRow("selected, the target before was another balloon: it takes the selection")
            << QList<QPoint>{red, red, blue} << 1 << true << red << 1 << false;
        // The walled green is clicked, then the empty (5,4), then blue. The preview click sends
        // blue walking from (4,4) to (5,4).
        QTest::newRow("selected, the target before was an empty cell: the balloon goes there")
            << QList<QPoint>{walled, free, blue} << 2 << false << none << 0 << true;
    }

    void a_click_on_a_preview()
    {
        QFETCH(QList<QPoint>, clicks);
        QFETCH(int, preview);
        QFETCH(bool, selected);
        QFETCH(QPoint, selection);
        QFETCH(int, chimes);
        QFETCH(bool, moves);
        Fixture f(1, 1);
        const QStringList rows{"GB....", "BR....", "......", "...B..", "......"};
        f.put_board(rows);
        f.arrive_at({{6, 3}, {6, 4}, {6, 5}});
        for (const QPoint& p : clicks)
            f.click(p.x(), p.y());
        // The clicks alone must not have started a walk.
        QVERIFY(!f.timer(2)->isActive());
        // Chimes before the preview click are subtracted, so only that click's chimes count.
        const int chimed = f.played("choice.wav");
        // The previews are the cells after the 30 board cells, so preview 1 is cell 31.
        const QString picture = f.cell(30 + preview)->pictureName();

        f.click_preview(preview);

        QCOMPARE(f.g.Selected, selected);
        QCOMPARE(f.timer(1)->isActive(), selected);
        if (selected) QCOMPARE(QPoint(f.g.SelX, f.g.SelY), selection);
        QCOMPARE(f.played("choice.wav") - chimed, chimes);
        QCOMPARE(f.timer(2)->isActive(), moves);
        // Clicking a preview never changes the upcoming colours.
        QCOMPARE(f.g.NextBalloons, (std::array<int, 4>{0, Blue, Green, Blue}));
        QCOMPARE(f.cell(30 + preview)->pictureName(), picture);
        if (!moves) {
            // Without a walk, the board is exactly as it was put.
            QCOMPARE(board_text(f.g.Board), board_text(board_from(rows)));
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(f.turn_over(), 20000);
        QCOMPARE(f.g.Board(5, 4), Blue);
        QCOMPARE(f.g.Board(4, 4), Empty);
        // Only the blue moved. The walled green is still at (1,1).
        QCOMPARE(f.g.Board(1, 1), Green);
    }

    void previews_clicked_during_a_walk_leave_it_alone()
    {
        Fixture f(1, 1);
        f.put_board({"R.....", "......", "......", "......", ".....B"});
        f.arrive_at({{6, 3}, {6, 4}, {5, 5}});
        // One click while the balloon still stands on its cell, one when it has left it.
        QObject::connect(f.timer(2), &QTimer::timeout, [&] {
            if (f.timer(2)->isActive()) f.click_preview(2);
        });
        f.move({1, 1}, {4, 1});
        // Clicked straight after the target click, before the first tick.
        f.click_preview(1);
        QTRY_VERIFY_WITH_TIMEOUT(f.turn_over(), 20000);
        QCOMPARE(f.g.Board(4, 1), Red);
        QCOMPARE(f.g.Board(1, 1), Empty);
        // No click copied the red or left it behind: exactly one red remains, at (4,1).
        QCOMPARE(count_cells(f.g.Board, Red), 1);
        QVERIFY(!f.g.Selected && !f.timer(1)->isActive());
    }
};

// Creates a full application object, which the game window's widgets need.
QTEST_MAIN(TurnCycleTest)
#include "test_turn_cycle.moc"
