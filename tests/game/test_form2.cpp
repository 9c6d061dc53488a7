// The game window, offscreen: a seeded one-player game played by clicking cells.
#include "../support/window_helpers.h"
#include "game/board.h"
#include "game/form2.h"
#include "players/saved_games.h"
#include "players/slot.h"
#include "shell/sound_effects.h"
#include "ui/picture_box.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace trevonia;

namespace {

} // namespace

class Form2Test : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    Clock clock;
    SeededRandom random{2026};
    Game g;
    NetworkPlay offline;
    RecordingSounds sounds;
    std::unique_ptr<SavedGames> store;
    std::unique_ptr<Form2> window;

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

    void click(int index) { QTest::mouseClick(window->Image1[index], Qt::LeftButton); }

private slots:
    void initTestCase()
    {
        store = std::make_unique<SavedGames>(dir.path(), clock);
        // The sounds need only exist for the game to play them.
        QDir().mkpath(dir.path() + "/gamedata/sounds");
        for (const char* name :
             {"choice.wav", "step.wav", "ok.wav", "boom_red.wav", "boom_blue.wav", "boom_green.wav"})
            QFile(dir.path() + "/gamedata/sounds/" + name).open(QIODevice::WriteOnly);
        QVERIFY(store->write_default_slots(QStringLiteral("TEST0001"), QStringLiteral("Тестер")));
        g.PlayerName = QStringLiteral("Тестер");
        g.PlayerCode = QStringLiteral("TEST0001");
        g.GameType = 1;
        window = std::make_unique<Form2>(g, *store, random, offline, sounds);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->new_game();
    }

    void window_layout()
    {
        QCOMPARE(window->centralWidget()->size(), QSize(799, 598));
        QCOMPARE(window->Image1[29]->leftTwips(), 8140);
        QCOMPARE(window->Image1[29]->topTwips(), 5875);
        QCOMPARE(window->Image1[30]->leftTwips(), 0);
        QCOMPARE(window->Timer(1)->interval(), 100);
        QCOMPARE(window->Timer(2)->interval(), 200);
        QCOMPARE(window->Timer(6)->interval(), 5000);
        QCOMPARE(window->Timer(7)->interval(), 6000);
        QCOMPARE(window->windowTitle(), QStringLiteral("Тревонія: Тестер (нормальна гра, один гравець)"));
        QCOMPARE(window->Label1[0]->text(), QStringLiteral("Грає:"));
        QVERIFY(window->Label3[0]->isVisible() && !window->Label3[1]->isVisible());
        QVERIFY(!window->Command1->isVisible());
        QVERIFY(window->menuItem("new_game_normal_two") && window->menuItem("autors_game"));
        QCOMPARE(window->menuItem("end_game")->text(), QStringLiteral("Вийти"));
    }

    void selecting_shakes_and_deselecting_stops()
    {
        int from = 0, to = 0;
        QVERIFY(find_move(from, to));
        click(from);
        QVERIFY(g.Selected);
        QVERIFY(window->Timer(1)->isActive());
        QCOMPARE(sounds.played.last(), QStringLiteral("choice.wav"));
        QTRY_VERIFY(window->Image1[from]->leftTwips() != (from % 6 + 1) * 990 + 2200);
        click(from);
        QVERIFY(!g.Selected);
        QVERIFY(!window->Timer(1)->isActive());
    }

    void clicked_moves_play_and_save()
    {
        for (int move = 0; move < 4; ++move) {
            int from = 0, to = 0;
            QVERIFY(find_move(from, to));
            const int balloons = CellCount - count_cells(g.Board, Empty);
            const int colour = g.Board((from % 6) + 1, from / 6 + 1);
            click(from);
            click(to);
            QVERIFY(window->Timer(2)->isActive());
            QVERIFY(!window->Image1[0]->isEnabled());
            QTRY_VERIFY_WITH_TIMEOUT(window->Image1[0]->isEnabled(), 5000);
            int tx = 0, ty = 0;
            cell_of_index(to, tx, ty);
            if (g.Score1 == 0) {
                QCOMPARE(g.Board(tx, ty), colour);
                QCOMPARE(CellCount - count_cells(g.Board, Empty), balloons + 3);
            }
            QCOMPARE(window->Label3[3]->text(), QString::number(g.Score1));
            for (int i = 0; i < 30; ++i) {
                QCOMPARE(window->Image1[i]->widthTwips(), 740);
                int x = 0, y = 0;
                cell_of_index(i, x, y);
                const QString expected = g.Board(x, y) == 0 ? QString()
                                                            : QStringList{"", "balloon_red", "balloon_blue",
                                                                          "balloon_green"}[g.Board(x, y)];
                QCOMPARE(window->Image1[i]->pictureName(), expected);
            }
        }
        // The file holds the game as it stands.
        Game back;
        back.PlayerCode = g.PlayerCode;
        back.GameType = 1;
        store->Read_Game(back);
        QCOMPARE(back.GameState, 1);
        QCOMPARE(board_text(back.TurnBoard), board_text(g.Board));
        QCOMPARE(back.Score1, g.Score1);
        QCOMPARE(back.NextBalloons, g.NextBalloons);
        QVERIFY(window->menuItem("continue_game_normal_one")->isEnabled() || slot_state(g.SaveSlots[1]) == 1);
    }

    void unreachable_target_is_refused()
    {
        // Wall a balloon in, then ask it to leave.
        for (int x = 1; x <= 6; ++x)
            for (int y = 1; y <= 5; ++y)
                g.Board(x, y) = 0;
        g.Board(1, 1) = Red;
        g.Board(2, 1) = Blue;
        g.Board(1, 2) = Green;
        window->redraw();
        click(cell_index(1, 1));
        click(cell_index(4, 4));
        QVERIFY(!window->Timer(2)->isActive());
        QVERIFY(!g.Selected);
        QCOMPARE(g.Board(1, 1), Red);
        QCOMPARE(g.Board(4, 4), Empty);
    }
};

QTEST_MAIN(Form2Test)
#include "test_form2.moc"
