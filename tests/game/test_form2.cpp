// The game window, offscreen: a seeded one-player game played by clicking cells.
#include "../support/game_window_fixture.h"
#include "game/board.h"
#include "game/form2.h"
#include "players/saved_games.h"
#include "ui/picture_box.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace trevonia;

class Form2Test : public QObject {
    Q_OBJECT

    struct Fixture : GameWindowFixture {
        Fixture() : GameWindowFixture(2026) { start(1); }

        // A balloon with an empty orthogonal neighbour: a move that is always accepted.
        bool find_move(int& from, int& to)
        {
            const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, -1, 1};
            for (int y = 1; y <= 5; ++y)
                for (int x = 1; x <= 6; ++x) {
                    if (g.Board(x, y) <= 0) continue;
                    for (int d = 0; d < 4; ++d) {
                        const int nx = x + dx[d], ny = y + dy[d];
                        if (nx >= 1 && nx <= 6 && ny >= 1 && ny <= 5 && g.Board(nx, ny) == 0) {
                            from = cell_index(x, y);
                            to = cell_index(nx, ny);
                            return true;
                        }
                    }
                }
            return false;
        }

        void click(int index) { QTest::mouseClick(window.Image1[index], Qt::LeftButton); }
    };

private slots:
    void window_layout()
    {
        Fixture f;
        Form2& window = f.window;
        QCOMPARE(window.centralWidget()->size(), QSize(799, 598));
        QCOMPARE(window.Image1[29]->leftTwips(), 8140);
        QCOMPARE(window.Image1[29]->topTwips(), 5875);
        QCOMPARE(window.Image1[30]->leftTwips(), 0);
        QCOMPARE(window.Timer(1)->interval(), 100);
        QCOMPARE(window.Timer(2)->interval(), 200);
        QCOMPARE(window.Timer(6)->interval(), 5000);
        QCOMPARE(window.Timer(7)->interval(), 6000);
        QCOMPARE(window.windowTitle(), QStringLiteral("Тревонія: Оля (нормальна гра, один гравець)"));
        QCOMPARE(window.Label1[0]->text(), QStringLiteral("Грає:"));
        QVERIFY(window.Label3[0]->isVisible() && !window.Label3[1]->isVisible());
        QVERIFY(!window.Command1->isVisible());
        QVERIFY(window.menuItem("new_game_normal_two") && window.menuItem("autors_game"));
        QCOMPARE(window.menuItem("end_game")->text(), QStringLiteral("Вийти"));
    }

    void selecting_shakes_and_deselecting_stops()
    {
        Fixture f;
        int from = 0, to = 0;
        QVERIFY(f.find_move(from, to));
        f.click(from);
        QVERIFY(f.g.Selected);
        QVERIFY(f.window.Timer(1)->isActive());
        QCOMPARE(f.sounds.played.last(), QStringLiteral("choice.wav"));
        QTRY_VERIFY(f.window.Image1[from]->leftTwips() != (from % 6 + 1) * 990 + 2200);
        f.click(from);
        QVERIFY(!f.g.Selected);
        QVERIFY(!f.window.Timer(1)->isActive());
    }

    void clicked_moves_play_and_save()
    {
        Fixture f;
        Game& g = f.g;
        for (int move = 0; move < 4; ++move) {
            int from = 0, to = 0;
            QVERIFY(f.find_move(from, to));
            const int balloons = CellCount - count_cells(g.Board, Empty);
            const int colour = g.Board((from % 6) + 1, from / 6 + 1);
            const int score = g.Score1;
            f.click(from);
            f.click(to);
            QVERIFY(f.window.Timer(2)->isActive());
            QVERIFY(!f.window.Image1[0]->isEnabled());
            QTRY_VERIFY_WITH_TIMEOUT(f.turn_over(), 20000);
            int tx = 0, ty = 0;
            cell_of_index(to, tx, ty);
            if (g.Score1 == score) {
                // No line: the balloon stands on its target and the three previews arrived.
                QCOMPARE(g.Board(tx, ty), colour);
                QCOMPARE(CellCount - count_cells(g.Board, Empty), balloons + 3);
            } else {
                // A line took the balloon with it, and nothing arrived.
                QCOMPARE(g.Board(tx, ty), Empty);
                QVERIFY(CellCount - count_cells(g.Board, Empty) <= balloons - 4);
            }
            QCOMPARE(f.window.Label3[3]->text(), QString::number(g.Score1));
            for (int i = 0; i < 30; ++i) {
                QCOMPARE(f.window.Image1[i]->widthTwips(), 740);
                int x = 0, y = 0;
                cell_of_index(i, x, y);
                const QString expected = g.Board(x, y) == 0 ? QString()
                                                            : QStringList{"", "balloon_red", "balloon_blue",
                                                                          "balloon_green"}[g.Board(x, y)];
                QCOMPARE(f.window.Image1[i]->pictureName(), expected);
            }
        }
        // The file holds the game as it stands, and the menu offers to continue it.
        Game back;
        back.PlayerCode = g.PlayerCode;
        back.GameType = 1;
        f.store.Read_Game(back);
        QCOMPARE(back.GameState, 1);
        QCOMPARE(board_text(back.TurnBoard), board_text(g.Board));
        QCOMPARE(back.Score1, g.Score1);
        QCOMPARE(back.NextBalloons, g.NextBalloons);
        QVERIFY(f.window.menuItem("continue_game_normal_one")->isEnabled());
        QVERIFY(!f.window.menuItem("continue_game_normal_two")->isEnabled());
    }

    void unreachable_target_is_refused()
    {
        Fixture f;
        // Wall a balloon in, then ask it to leave.
        f.put_board({"RB....", "G.....", "......", "......", "......"});
        f.click(cell_index(1, 1));
        f.click(cell_index(4, 4));
        QVERIFY(!f.window.Timer(2)->isActive());
        QVERIFY(!f.g.Selected);
        QCOMPARE(f.g.Board(1, 1), Red);
        QCOMPARE(f.g.Board(4, 4), Empty);
    }
};

QTEST_MAIN(Form2Test)
#include "test_form2.moc"
