// The board played from the keyboard, offscreen: the cursor walked by the arrows, Space and Enter
// clicking the cell under it, Escape putting the chosen balloon back, and the mouse hiding the cursor.
#include "../support/game_window_fixture.h"
#include "game/board.h"
#include "ui/focus_frame.h"

#include <QTest>

using namespace trevonia;

namespace {

Qt::Key key_of(QChar c)
{
    switch (c.unicode()) {
    case 'L':
        return Qt::Key_Left;
    case 'R':
        return Qt::Key_Right;
    case 'U':
        return Qt::Key_Up;
    case 'D':
        return Qt::Key_Down;
    case 'S':
        return Qt::Key_Space;
    case 'E':
        return Qt::Key_Return;
    default:
        return Qt::Key_Escape;
    }
}

} // namespace

class BoardKeysTest : public QObject {
    Q_OBJECT

    struct Fixture : GameWindowFixture {
        Fixture() : GameWindowFixture(2026) { start(1); }

        QWidget* board() const { return window.centralWidget(); }
        CellCursor* cursor() const { return board()->findChild<CellCursor*>(QStringLiteral("Cursor")); }
        // Keys by letter: L R U D arrows, S Space, E Enter, X Escape.
        void keys(const QString& typed)
        {
            for (QChar c : typed)
                press(&window, key_of(c));
        }
        // The cell the cursor frames, or -1 while it is hidden.
        int cursor_cell() const
        {
            if (cursor()->isHidden()) return -1;
            for (int i = 0; i < 30; ++i)
                if (cell(i)->geometry() == cursor()->geometry()) return i;
            return -2;
        }
    };

private slots:
    void arrows_walk_the_cursor_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        // The first key only shows the cursor in the middle of the board.
        QTest::newRow("shown, not moved") << "R" << 3 << 3;
        QTest::newRow("one right") << "RR" << 4 << 3;
        QTest::newRow("each way, round") << "DLURD" << 3 << 3;
        QTest::newRow("two left, up") << "DLLUUR" << 2 << 1;
        QTest::newRow("clamped right") << "RRRRRRRR" << 6 << 3;
        QTest::newRow("clamped left") << "LLLLLL" << 1 << 3;
        QTest::newRow("clamped top") << "UUUUU" << 3 << 1;
        QTest::newRow("clamped bottom, corner") << "DDDDDRRRRRR" << 6 << 5;
        QTest::newRow("back from the corner") << "UUUULLLLLLDR" << 2 << 2;
    }
    void arrows_walk_the_cursor()
    {
        QFETCH(QString, typed);
        QFETCH(int, x);
        QFETCH(int, y);
        Fixture f;
        f.put_board({"......", "......", "......", "......", "......"});
        QCOMPARE(f.cursor_cell(), -1);
        f.keys(typed);
        QCOMPARE(f.cursor_cell(), cell_index(x, y));
        QCOMPARE(f.cursor()->parentWidget(), f.board());
    }

    void space_and_enter_select_and_move_as_clicks_do_data()
    {
        QTest::addColumn<QString>("select");
        QTest::addColumn<QString>("target");
        QTest::newRow("Space, Space") << "S"
                                      << "S";
        QTest::newRow("Enter, Enter") << "E"
                                      << "E";
    }
    void space_and_enter_select_and_move_as_clicks_do()
    {
        QFETCH(QString, select);
        QFETCH(QString, target);
        Fixture f;
        f.put_board({"......", "......", "..R...", "......", "....B."});
        f.keys("R"); // shown on the red balloon; nothing chosen yet
        QVERIFY(!f.g.Selected);
        f.keys(select);
        QVERIFY(f.g.Selected);
        QVERIFY(f.timer(1)->isActive());
        QCOMPARE(f.played(QStringLiteral("choice.wav")), 1);
        f.keys("UR" + target);
        QVERIFY(f.timer(2)->isActive());
        // While it walks, the keys choose nothing, as the mouse cannot.
        f.keys("DDRS");
        QVERIFY(!f.g.Selected);
        QTRY_VERIFY_WITH_TIMEOUT(f.turn_over(), 20000);
        QCOMPARE(f.g.Board(4, 2), Red);
        QCOMPARE(f.g.Board(3, 3), Empty);
        QCOMPARE(f.g.Board(5, 5), Blue);
    }

    void escape_puts_the_balloon_back()
    {
        Fixture f;
        f.put_board({"......", "......", "..R...", "......", "......"});
        f.keys("SS");
        QVERIFY(f.g.Selected);
        f.keys("RRX");
        QVERIFY(!f.g.Selected);
        QVERIFY(!f.timer(1)->isActive());
        QCOMPARE(f.g.Board(3, 3), Red);
        QCOMPARE(f.cursor_cell(), cell_index(5, 3));
        // With nothing chosen Escape changes nothing.
        f.keys("X");
        QVERIFY(!f.g.Selected);
        QCOMPARE(f.played(QStringLiteral("choice.wav")), 1);
    }

    void keys_wait_for_this_seat_in_a_network_game()
    {
        Fixture f;
        f.g.GameType = 5;
        f.g.MySeat = 1;
        f.g.CurrentPlayer = 2;
        f.put_board({"......", "......", "..B...", "......", "......"});
        f.keys("SS");
        QVERIFY(!f.g.Selected);
        QVERIFY(f.sounds.played.isEmpty());
        f.g.CurrentPlayer = 1;
        f.g.Board(3, 3) = Red;
        f.keys("S");
        QVERIFY(f.g.Selected);
    }

    void the_mouse_hides_the_cursor()
    {
        Fixture f;
        f.put_board({"......", "......", "......", "......", "R....."});
        f.keys("RR");
        QCOMPARE(f.cursor_cell(), cell_index(4, 3));
        f.click(1, 5);
        QCOMPARE(f.cursor_cell(), -1);
        QVERIFY(f.g.Selected);
        // The next key shows it where the mouse left off, and it goes on from there.
        f.keys("R");
        QCOMPARE(f.cursor_cell(), cell_index(1, 5));
        f.keys("RE");
        QVERIFY(f.timer(2)->isActive());
        // A button clicked with the mouse leaves the keys on the board.
        QTRY_VERIFY_WITH_TIMEOUT(f.turn_over(), 20000);
        f.click(6, 1);
        f.window.set_chat_controls_visible(true);
        QTest::mouseClick(parts::Command2(f.window), Qt::LeftButton);
        f.keys("L");
        QCOMPARE(f.cursor_cell(), cell_index(6, 1));
        QCOMPARE(f.window.focusWidget(), f.board());
        QCOMPARE(f.g.Board(2, 5), Red);
    }

    void keys_typed_into_the_chat_stay_there()
    {
        Fixture f;
        f.put_board({"......", "......", "..R...", "......", "......"});
        f.window.set_chat_controls_visible(true);
        QWidget* chat = f.window.centralWidget()->findChild<QWidget*>(QStringLiteral("Text1"));
        chat->setFocus();
        f.keys("RSE");
        QCOMPARE(f.cursor_cell(), -1);
        QVERIFY(!f.g.Selected);
    }
};

QTEST_MAIN(BoardKeysTest)
#include "test_board_keys.moc"
