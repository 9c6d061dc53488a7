// What the board shows besides the balloons: the light under the chosen balloon, and the flash a
// bursting balloon leaves behind.
#include "../support/form2_parts.h"
#include "../support/window_helpers.h"
#include "game/board.h"
#include "game/form2.h"
#include "players/saved_games.h"
#include "ui/picture_box.h"
#include "ui/twips.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace trevonia;

class BoardLookTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    Clock clock;
    SeededRandom random{7};
    Game g;
    NetworkLink offline;
    RecordingSounds sounds;
    std::unique_ptr<SavedGames> store;
    std::unique_ptr<Form2> window;

    // Red balloons in the top row, nothing else: no line, every move free.
    void lay_board()
    {
        window->flow().stop_move();
        clear_board(g.Board);
        for (int x = 1; x <= 3; ++x)
            g.Board(x, 1) = Red;
        g.Board(6, 5) = Green;
        window->redraw();
    }

    QPoint cell_centre(int index) const
    {
        const PictureBox* cell = parts::Image1(*window, index);
        return QPoint(twips(cell->leftTwips() + cell->widthTwips() / 2),
                      twips(cell->topTwips() + cell->heightTwips() / 2));
    }

    static QPoint centre_of(const QWidget* w) { return w->geometry().center(); }

private slots:
    void initTestCase()
    {
        store = std::make_unique<SavedGames>(dir.path(), clock);
        QVERIFY(store->write_default_slots(QStringLiteral("LOOK0001"), QStringLiteral("Тестер")));
        g.PlayerName = QStringLiteral("Тестер");
        g.PlayerCode = QStringLiteral("LOOK0001");
        g.GameType = 1;
        window = std::make_unique<Form2>(g, *store, random, offline, sounds);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->new_game();
    }

    void init() { lay_board(); }

    void glow_follows_the_chosen_balloon_only()
    {
        QVERIFY(!parts::Glow(*window)->isVisible());
        const int first = cell_index(1, 1), second = cell_index(3, 1);
        window->flow().Image1_Click(first);
        QVERIFY(g.Selected);
        QVERIFY(parts::Glow(*window)->isVisible());
        QVERIFY(qAbs(centre_of(parts::Glow(*window)).x() - cell_centre(first).x()) <= 1);
        QVERIFY(qAbs(centre_of(parts::Glow(*window)).y() - cell_centre(first).y()) <= 1);
        // The balloon shakes in its light; the light stays put.
        const QRect still = parts::Glow(*window)->geometry();
        QTRY_VERIFY(parts::Image1(*window, first)->leftTwips() != 1 * 990 + 2200);
        QCOMPARE(parts::Glow(*window)->geometry(), still);

        // Another balloon of the same colour takes the choice, and the light goes with it.
        window->flow().Image1_Click(second);
        QTRY_VERIFY(qAbs(centre_of(parts::Glow(*window)).x() - cell_centre(second).x()) <= 1);
        QVERIFY(parts::Glow(*window)->isVisible());

        // Clicking the chosen balloon again lets it go.
        window->flow().Image1_Click(second);
        QVERIFY(!g.Selected);
        QVERIFY(!parts::Glow(*window)->isVisible());
    }

    void no_glow_while_a_balloon_walks()
    {
        window->flow().Image1_Click(cell_index(1, 1));
        QVERIFY(parts::Glow(*window)->isVisible());
        window->flow().Image1_Click(cell_index(1, 3));
        QVERIFY(!parts::Glow(*window)->isVisible());
        QTRY_VERIFY(g.Board(1, 3) == Red);
        QVERIFY(!parts::Glow(*window)->isVisible());
    }

    // A burst shrinks the balloons as before, then each leaves a flash in its own colour, which
    // goes out by itself.
    void burst_ends_in_a_flash_at_each_burst_cell()
    {
        for (int x = 1; x <= 3; ++x)
            g.Board(x, 1) = Bursting;
        window->flow().Timer3_Timer();
        QTRY_VERIFY(g.Board(1, 1) == Empty);
        for (int i = 0; i < 30; ++i) {
            const bool burst = i < 3;
            QCOMPARE(parts::Pop(*window, i)->isVisible(), burst);
            if (!burst) continue;
            QCOMPARE(parts::Pop(*window, i)->pictureName(), QStringLiteral("pop_red"));
            QVERIFY((centre_of(parts::Pop(*window, i)) - cell_centre(i)).manhattanLength() <= 2);
        }
        QTRY_VERIFY(!parts::Pop(*window, 0)->isVisible());
        QVERIFY(!parts::Pop(*window, 1)->isVisible() && !parts::Pop(*window, 2)->isVisible());
    }

    // A burst given up by a new game leaves no flash on the new board.
    void a_burst_given_up_leaves_no_flash()
    {
        QTRY_VERIFY(!parts::PopTimer(*window)->isActive());
        g.Board(1, 1) = Bursting;
        window->shrink_cell(cell_index(1, 1));
        window->new_game();
        window->redraw();
        for (int i = 0; i < 30; ++i)
            QVERIFY(!parts::Pop(*window, i)->isVisible());
    }
};

QTEST_MAIN(BoardLookTest)
#include "test_board_look.moc"
