// The start window and the game menu, offscreen: register, play, change player, sign in from the list,
// delete, start a two-player game with typed names and continue it after signing in again.
#include "../support/fake_dialogs.h"
#include "../support/fake_network_link.h"
#include "../support/form2_parts.h"
#include "../support/window_helpers.h"
#include "game/board.h"
#include "game/data_paths.h"
#include "game/form2.h"
#include "game/state_text.h"
#include "players/form1.h"
#include "players/game_menu.h"
#include "players/registration.h"
#include "players/roster.h"
#include "players/saved_games.h"
#include "shell/app.h"
#include "shell/sound_effects.h"
#include "ui/picture_button.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

using namespace trevonia;

namespace {

// Types like a keyboard with the Ukrainian layout (QTest's own typing knows only Latin-1).
void type_into(QWidget* w, const QString& text)
{
    // Each character goes straight to the widget as a key press and release whose key code is
    // unknown but whose text is the character. Widgets that insert event text accept any script
    // this way. Focus is bypassed, and both events are delivered before the call returns.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &press);
        QCoreApplication::sendEvent(w, &release);
    }
}

// Counts the events of one type a window receives.
class EventCounter : public QObject {
public:
    // The filter keeps a reference to the caller's counter, so that int must outlive every event
    // the filter sees.
    EventCounter(QEvent::Type type, int& count) : type_(type), count_(count) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Only events of the chosen type are counted; the filter never consumes one.
        if (event->type() == type_) ++count_;
        // Returning false lets the event reach the window as usual, so counting does not change
        // behaviour.
        return false;
    }

private:
    QEvent::Type type_;
    int& count_;
};

// Only the minute varies, so registrations made at different minutes get times one minute apart.
// For example, at_minute(5) gives 10:05, which is the time shown in the list entry.
QDateTime at_minute(int minute)
{
    return QDateTime(QDate(2026, 12, 13), QTime(10, minute, 0));
}

} // namespace

// Each private slot runs on a fresh Fixture built in init and destroyed in cleanup, so no test
// sees another's files or windows.
class StartWindowTest : public QObject {
    Q_OBJECT

    // A program folder of its own for every test, with the start window shown on it.
    struct Fixture {
        // Declared first, so it is constructed before the stores read its path and destroyed last,
        // removing the folder after every window is gone.
        QTemporaryDir dir;
        // Tests move this clock with set() before registering or starting a game, so each stored
        // time is known in advance.
        FixedClock clock{at_minute(0)};
        // A fixed seed makes the board layouts and generated codes the same on every run.
        SeededRandom random{4};
        Game g;
        FakeNetworkLink net;
        RecordingSounds sounds;
        FakeDialogs dialogs;
        // Members are built in declaration order, and each of these lines takes references to
        // members declared above it. Moving a line up would hand out references to objects not yet
        // constructed.
        SavedGames store{dir.path(), clock};
        Form2 form2{g, store, random, net, sounds};
        Form1 form1{g, store, clock, random, dialogs};
        GameMenu menu{form1, form2, dialogs, net};
        // Holds the board right after the two-player move, so later checks can compare the
        // reopened game against it.
        BoardGrid twoPlayerBoard{};
        // Another game window on the same data folder.
        SavedGames otherStore{dir.path(), clock};
        // A separate random source, so registrations made "elsewhere" do not consume draws from
        // the sequence the two forms use.
        SeededRandom otherRandom{9};

        // Buttons by index: 0 answers yes, 1 answers no, 2 goes on, 3 goes back and 4 deletes the
        // chosen list entry.
        void click(int k) { QTest::mouseClick(form1.Command1[k], Qt::LeftButton); }
        bool shown(int k) const { return form1.Command1[k]->isVisible(); }
        // Counts occupied cells as total cells minus empty ones; a fresh one-player board gives 3.
        int balloons() const { return CellCount - count_cells(g.Board, Empty); }
        const GameMenuItems& items() const { return form2.menu_items(); }
        PictureBox* cell(int index) const { return parts::Image1(form2, index); }
        QTimer* timer(int n) const { return parts::Timer(form2, n); }
        // The state digit of the type's slot in the file as it is now.
        int saved_state(int type)
        {
            // A fresh Game holding only the player code, so the digit comes from the file on disk
            // and not from the game in memory.
            Game file;
            file.PlayerCode = g.PlayerCode;
            store.Load_Session_Info(file);
            return slot_state(file.SaveSlots[type]);
        }
        QByteArray saved_games_bytes() const
        {
            // Yields an empty array when the file cannot be opened, so a before/after comparison
            // still works when no file exists yet.
            QFile file(saved_games_file(dir.path(), g.PlayerCode));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }

        void register_player(const QString& name)
        {
            // Yes, then the typed name, then go on. Nothing is checked here; a failure shows up in
            // the caller's later assertions.
            click(0);
            type_into(form1.Text1, name);
            click(2);
        }

        // Another window registers a player, its player agreeing to drop the oldest from a full list.
        PlayerEntry register_elsewhere(const QString& name, int minute)
        {
            // The registration time is taken from the clock, so the minute decides both the stored
            // time and which entry is oldest.
            clock.set(at_minute(minute));
            Registration reg = trevonia::register_player(otherStore, clock, otherRandom, name);
            // With a full list the first call only reports the oldest entry. The second call
            // passes that entry's code as consent to drop it.
            if (reg.step == RegisterStep::AskFirst)
                reg = trevonia::register_player(otherStore, clock, otherRandom, name, reg.oldest.Code);
            return reg.player;
        }

        QStringList listed() const
        {
            // Entries 1 to used_count, in file order, which the tests expect to be newest first.
            const Roster r = read_roster(dir.path());
            QStringList names;
            for (int n = 1; n <= r.used_count(); ++n)
                names << r.RosterNames[n];
            return names;
        }

        // The saved-games files in the folder are exactly those of the listed players.
        bool no_file_without_a_player() const
        {
            const Roster r = read_roster(dir.path());
            // Besides one file per listed player code, the folder must hold the shared sessions
            // file and nothing else.
            QStringList expected{QStringLiteral("sessions.cfg")};
            for (int n = 1; n <= r.used_count(); ++n)
                expected << r.RosterCodes[n] + QStringLiteral(".cfg");
            // Sorted so it can be compared with the directory listing sorted by name. Hidden files
            // are listed too, so a stray hidden file also fails the check.
            expected.sort();
            return QDir(config_folder(dir.path())).entryList(QDir::Files | QDir::Hidden, QDir::Name) ==
                   expected;
        }

        void sign_in(int entry)
        {
            // The list opens with nothing chosen (index -1), so entry n needs n+1 Down presses.
            // Entry 0 takes one press, entry 1 takes two.
            click(1);
            for (int i = 0; i <= entry; ++i)
                QTest::keyClick(form1.Combo1, Qt::Key_Down);
            // A failed QCOMPARE leaves only this helper, which is why the callers check
            // currentTestFailed before going on.
            QCOMPARE(form1.Combo1->currentIndex(), entry);
            click(2);
        }

        // One move of the current player's colour to a free neighbouring cell, played to its end.
        void play_a_move()
        {
            // In multi-player games only balloons of the current player's colour may move. In
            // one-player games the colour is -1, so any occupied cell qualifies.
            const int colour = is_multi_player(g.GameType) ? g.CurrentPlayer : -1;
            // The four neighbours: right, left, up, down.
            const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, -1, 1};
            // Scans the 6 by 5 board with 1-based coordinates, taking the first balloon that has a
            // free neighbour.
            for (int y = 1; y <= 5; ++y)
                for (int x = 1; x <= 6; ++x) {
                    // Cells with values of zero or below are skipped as not movable.
                    if (g.Board(x, y) <= 0 || (colour > 0 && g.Board(x, y) != colour)) continue;
                    for (int d = 0; d < 4; ++d) {
                        const int nx = x + dx[d], ny = y + dy[d];
                        // Neighbours off the board or not empty are skipped.
                        if (nx < 1 || nx > 6 || ny < 1 || ny > 5 || g.Board(nx, ny) != Empty) continue;
                        // Clicking the balloon and then the free cell makes the move.
                        QTest::mouseClick(cell(cell_index(x, y)), Qt::LeftButton);
                        QTest::mouseClick(cell(cell_index(nx, ny)), Qt::LeftButton);
                        // Timer 2 must already be running right after the second click; this shows
                        // the move was accepted.
                        QVERIFY(timer(2)->isActive());
                        // Waits up to ten seconds until the board takes clicks again and timers 2,
                        // 3 and 8 have all stopped, so everything that follows the move has
                        // finished.
                        QTRY_VERIFY_WITH_TIMEOUT(cell(0)->isEnabled() && !timer(2)->isActive() &&
                                                     !timer(3)->isActive() && !timer(8)->isActive(),
                                                 10000);
                        return;
                    }
                }
            // Reached only when no balloon has a free neighbour. Like QCOMPARE, it returns from
            // this helper only.
            QFAIL("no balloon can move");
        }

        // Оксана (registered at 10:00) starts a two-player game at 10:10 with Тарас, cancelling the
        // first name box.
        void start_two_player_game()
        {
            clock.set(at_minute(10));
            // The first name prompt is answered with an empty string, as if cancelled, and the
            // second with a name. Clearing the prompts lets the test count exactly the prompts
            // this start asks.
            dialogs.typed = {QString(), QStringLiteral("Тарас")};
            dialogs.prompts.clear();
            // Menu entry 2 of the new-game list starts a two-player game.
            items().new_game[2]->trigger();
        }

        // Her two-player game, one move in, is the one saved last.
        void two_player_game_saved_last()
        {
            // One move into the two-player game saves it, at minute 10.
            register_player(QStringLiteral("Оксана"));
            start_two_player_game();
            play_a_move();
            // Copied after the move so the saved state can be compared when the game is reopened.
            twoPlayerBoard = g.Board;
        }

        // Signing in again opens the two-player game; a move in the one-player game at 10:15 makes
        // that one the last saved.
        void one_player_game_saved_last()
        {
            // Signs the same player in again; the last saved game, the two-player one, must come
            // back with its board.
            items().change_user->trigger();
            sign_in(0);
            QCOMPARE(g.GameType, 2);
            QCOMPARE(board_text(g.Board), board_text(twoPlayerBoard));
            // Moving the clock to minute 15 makes the coming one-player move the latest save.
            clock.set(at_minute(15));
            items().continue_game[1]->trigger();
            QCOMPARE(g.GameType, 1);
            play_a_move();
        }
    };

    // Owned through a pointer so init can build a new fixture for each test and cleanup can
    // destroy it, temporary folder included.
    std::unique_ptr<Fixture> f;

private slots:
    void init()
    {
        f = std::make_unique<Fixture>();
        // Resets the static flag so hover sound state from an earlier test does not carry over.
        Hover::HoverSoundPlayed = false;
        Roster roster;
        // The players file in the new folder must check out before the window is shown.
        QVERIFY(check_roster(f->dir.path(), roster));
        f->form1.show();
        // Mouse clicks and hover need a window that is actually mapped, so the test waits for it.
        QVERIFY(QTest::qWaitForWindowExposed(&f->form1));
    }

    void cleanup()
    {
        // The hover test installs a lambda that captures a local by reference. Leaving it set
        // would have later tests call into a finished frame.
        Hover::play_click = nullptr;
        f.reset();
    }

    void the_program_starts_at_the_start_window()
    {
        // Uses a folder of its own rather than the fixture's, so the app starts on a truly empty
        // program folder.
        QTemporaryDir programFolder;
        App app(programFolder.path());
        QVERIFY(app.start());
        QVERIFY(app.form1->isVisible());
        QVERIFY(!app.form2->isVisible());
        QCOMPARE(app.form1->screen(), Form1::Screen::Question);
        // Starting creates the players file but lists nobody.
        QCOMPARE(read_roster(programFolder.path()).used_count(), 0);
        QVERIFY(QFile::exists(players_file(programFolder.path())));
        // Hidden before the app and the folder go away.
        app.form1->hide();
    }

    void question_screen_and_hover()
    {
        Form1& form1 = f->form1;
        QCOMPARE(form1.size(), QSize(407, 312));
        // The question screen shows only the yes and no buttons.
        QVERIFY(f->shown(0) && f->shown(1) && !f->shown(2) && !f->shown(3) && !f->shown(4));
        QVERIFY(!form1.Text1->isVisible() && !form1.Combo1->isVisible());
        QCOMPARE(form1.Image1->pictureName(), QStringLiteral("prompt_new_user"));

        int clicks = 0;
        // Replaces the click sound with a counter. Hovering two buttons in a row counts once,
        // because the second hover moves between buttons already on the question screen.
        Hover::play_click = [&] { ++clicks; };
        move_over(form1.Command1[0]);
        move_over(form1.Command1[1]);
        QCOMPARE(form1.Command1[0]->currentFace(), QStringLiteral("btn_yes_lit"));
        QCOMPARE(form1.Command1[1]->currentFace(), QStringLiteral("btn_no_lit"));
        QCOMPARE(clicks, 1);
        // The prompt picture does not clear the lit button, even though it lies on the background.
        move_over(form1.Image1); // the prompt lies on the background but is not it
        QVERIFY(form1.Command1[0]->isLit());
        // Moving onto the background itself puts out both buttons.
        move_over(form1.Background);
        QVERIFY(!form1.Command1[0]->isLit() && !form1.Command1[1]->isLit());

        // On the new-name screen «Далі» is faded until a name is typed, and takes no part in the hover.
        f->click(0);
        // The background clears any lit state before the next hovers are checked.
        move_over(form1.Background);
        move_over(form1.Command1[2]);
        QVERIFY(!form1.Command1[2]->isLit());
        // Hovering the faded button plays no sound; the count is still 1.
        QCOMPARE(clicks, 1);
        move_over(form1.Command1[3]);
        QCOMPARE(form1.Command1[3]->currentFace(), QStringLiteral("btn_back_lit"));
        // Hovering the back button lights it and plays the sound, so the count rises to 2.
        QCOMPARE(clicks, 2);
        f->click(3);
        QCOMPARE(form1.screen(), Form1::Screen::Question);
    }

    void typing_a_name()
    {
        Form1& form1 = f->form1;
        f->click(0);
        QCOMPARE(form1.screen(), Form1::Screen::NewName);
        QCOMPARE(form1.Image1->pictureName(), QStringLiteral("prompt_enter_name"));
        QVERIFY(!f->shown(0) && !f->shown(1) && f->shown(2) && f->shown(3) && !f->shown(4));
        // The go-on button starts disabled because the name box is empty.
        QVERIFY(form1.Text1->isVisible() && !form1.Command1[2]->isEnabled());

        type_into(form1.Text1, QStringLiteral("Окс"));
        QVERIFY(form1.Command1[2]->isEnabled());
        // Three backspaces remove the three typed characters, and the empty box disables the
        // button again.
        QTest::keyClick(form1.Text1, Qt::Key_Backspace);
        QTest::keyClick(form1.Text1, Qt::Key_Backspace);
        QTest::keyClick(form1.Text1, Qt::Key_Backspace);
        QVERIFY(!form1.Command1[2]->isEnabled());
        type_into(form1.Text1, QStringLiteral("Окс"));
        // Typed text is present before the click, so the emptying must come from the click.
        QTest::mouseClick(form1.Text1, Qt::LeftButton); // clicking into the box empties it
        QVERIFY(form1.Text1->text().isEmpty());
        QVERIFY(!form1.Command1[2]->isEnabled());

        // Only spaces: «Далі» goes out and nothing is registered.
        type_into(form1.Text1, QStringLiteral("   "));
        // Clicking the disabled button does nothing, so the screen and the roster stay as they
        // were.
        f->click(2);
        QVERIFY(!form1.Command1[2]->isEnabled());
        QCOMPARE(form1.screen(), Form1::Screen::NewName);

        // A name the players file cannot hold is refused where it is typed.
        form1.Text1->setText(QStringLiteral("Оля \U0001F600"));
        f->click(2);
        // The refusal comes as exactly one warning, and the window stays on the name screen with
        // nobody registered.
        QCOMPARE(f->dialogs.warnings.size(), 1);
        QVERIFY(f->dialogs.warnings[0].contains(QStringLiteral("не може")));
        QCOMPARE(form1.screen(), Form1::Screen::NewName);
        QCOMPARE(read_roster(f->dir.path()).used_count(), 0);
        f->click(3);
        // Going back hides the name box again.
        QVERIFY(!form1.Text1->isVisible());
    }

    void the_keyboard_alone_registers()
    {
        Form1& form1 = f->form1;
        // Tab walks the buttons; the focus starts on «Так».
        QCOMPARE(form1.focusWidget(), form1.Command1[0]);
        // Tab and Backtab move between the two buttons.
        press(&form1, Qt::Key_Tab);
        QCOMPARE(form1.focusWidget(), form1.Command1[1]);
        press(&form1, Qt::Key_Backtab);
        // Backtab returns to the first button, and Space presses it.
        press(&form1, Qt::Key_Space);
        QCOMPARE(form1.screen(), Form1::Screen::NewName);
        // The name box takes the focus as soon as the name screen opens.
        QCOMPARE(form1.focusWidget(), form1.Text1);
        // Enter with no name does nothing; with one it goes on, once.
        press(&form1, Qt::Key_Return);
        QCOMPARE(form1.screen(), Form1::Screen::NewName);
        type_into(form1.Text1, QStringLiteral("Оксана"));
        press(&form1, Qt::Key_Return);
        // Exactly one entry is listed, so a single Return registers the player once.
        QCOMPARE(f->listed(), QStringList{QStringLiteral("Оксана")});
        QVERIFY(f->dialogs.warnings.isEmpty());
        // The start window closes and the game window opens on the new player.
        QVERIFY(!form1.isVisible());
        QVERIFY(f->form2.isVisible());
    }

    void enter_presses_the_default_button_data()
    {
        QTest::addColumn<int>("screen");
        QTest::addColumn<int>("next");
        QTest::newRow("question: Так") << int(Form1::Screen::Question) << int(Form1::Screen::NewName);
        // A next value of -1 means the start window should close and the game window open instead
        // of a screen change.
        QTest::newRow("list: Далі signs in") << int(Form1::Screen::ChooseName) << -1;
    }
    void enter_presses_the_default_button()
    {
        QFETCH(int, screen);
        QFETCH(int, next);
        Form1& form1 = f->form1;
        // Registers someone first so the list row has an entry to pick, then brings the start
        // window back by hand on the question screen.
        f->register_player(QStringLiteral("Тарас"));
        f->form2.hide();
        form1.show_question();
        form1.show();
        if (screen == int(Form1::Screen::ChooseName)) {
            f->click(1);
            QCOMPARE(form1.focusWidget(), form1.Combo1);
            // With nothing chosen yet, Return leaves the list screen unchanged.
            press(&form1, Qt::Key_Return); // nothing picked yet: «Далі» is out
            QCOMPARE(form1.screen(), Form1::Screen::ChooseName);
            press(&form1, Qt::Key_Down);
            // One Down chooses the first entry and enables go-on.
            QVERIFY(form1.Command1[2]->isEnabled());
        }
        // Key_Enter, the keypad key, must act like the Return used in the other tests.
        press(&form1, Qt::Key_Enter);
        if (next < 0)
            QVERIFY(!form1.isVisible() && f->form2.isVisible());
        else
            QCOMPARE(int(form1.screen()), next);
    }

    void escape_is_the_close_box_data()
    {
        QTest::addColumn<int>("screen");
        // Raw screen numbers; row 1 opens the name screen first.
        QTest::newRow("question") << 0;
        QTest::newRow("new name") << 1;
    }
    void escape_is_the_close_box()
    {
        QFETCH(int, screen);
        Form1& form1 = f->form1;
        if (screen == 1) f->click(0);
        int closes = 0;
        // The filter sees the Close event before the window does, so the count shows Escape went
        // through the normal close path.
        EventCounter counter(QEvent::Close, closes);
        form1.installEventFilter(&counter);
        press(&form1, Qt::Key_Escape);
        QCOMPARE(closes, 1);
        QVERIFY(!form1.isVisible());
    }

    void registering_opens_a_fresh_board()
    {
        Form2& form2 = f->form2;
        f->register_player(QStringLiteral("Оксана"));
        QVERIFY(!f->form1.isVisible());
        QVERIFY(form2.isVisible());
        QCOMPARE(f->g.PlayerName, QStringLiteral("Оксана"));
        QCOMPARE(f->g.GameType, 1);
        // A fresh one-player board with 3 balloons and no score.
        QCOMPARE(f->balloons(), 3);
        QCOMPARE(f->g.Score1, 0);
        QCOMPARE(form2.windowTitle(), QStringLiteral("Тревонія: Оксана (нормальна гра, один гравець)"));
        QVERIFY(!parts::WebBrowser1(form2)->isVisible());
        const Roster r = read_roster(f->dir.path());
        QCOMPARE(r.RosterNames[1], QStringLiteral("Оксана"));
        // The first roster slot holds this registration, with the same code as the game in memory.
        QCOMPARE(r.RosterCodes[1], f->g.PlayerCode);
        // All nine game types can be started.
        const GameMenuItems& items = form2.menu_items();
        // Types 1 to 9 of the new-game menu, plus the three groups they sit in.
        for (int type = 1; type <= 9; ++type)
            QVERIFY2(items.new_game[type]->isEnabled(), qPrintable(QString::number(type)));
        for (int kind = 0; kind < 3; ++kind)
            QVERIFY(items.new_game_group[kind]->isEnabled());
        QVERIFY(items.change_user->isEnabled());
        // The fresh board must also be playable.
        f->play_a_move();
    }

    void changing_player_shows_the_question_screen()
    {
        f->register_player(QStringLiteral("Оксана"));
        f->play_a_move();
        // Left on the choose-name screen last time, the start window still comes back on the question.
        f->form1.Command1_Click(1);
        // A request still running is ended first.
        f->net.transferRunning = true;
        f->items().change_user->trigger();
        QCOMPARE(f->net.calls, QStringList{"cancel"});
        QVERIFY(f->form1.isVisible());
        QVERIFY(!f->form2.isVisible());
        QCOMPARE(f->form1.screen(), Form1::Screen::Question);
        // The question screen returns with the same buttons as at start-up.
        QVERIFY(f->shown(0) && f->shown(1) && !f->shown(2) && !f->shown(3) && !f->shown(4));
        QVERIFY(!f->form1.Combo1->isVisible() && !f->form1.Text1->isVisible());

        // The second registration is stored at minute 5.
        f->clock.set(at_minute(5));
        f->register_player(QStringLiteral("Богдан"));
        QCOMPARE(f->g.PlayerName, QStringLiteral("Богдан"));
        QCOMPARE(f->balloons(), 3);
    }

    void list_delete_and_sign_in()
    {
        Form1& form1 = f->form1;
        // Оксана registers at 10:00 and plays; Богдан registers at 10:05.
        f->register_player(QStringLiteral("Оксана"));
        f->play_a_move();
        f->items().change_user->trigger();
        f->clock.set(at_minute(5));
        f->register_player(QStringLiteral("Богдан"));
        f->items().change_user->trigger();
        // Helper assertions only leave the helper, so the test stops here if one failed.
        if (QTest::currentTestFailed()) return;

        // The later registration, at minute 5, is the newest and so sits first in the roster.
        const QString bohdan = read_roster(f->dir.path()).RosterCodes[1];
        f->click(1);
        QCOMPARE(form1.screen(), Form1::Screen::ChooseName);
        QCOMPARE(form1.Image1->pictureName(), QStringLiteral("prompt_choose_name"));
        QVERIFY(!f->shown(0) && !f->shown(1) && f->shown(2) && f->shown(3) && f->shown(4));
        // The list shows newest first, each entry with its registration time in parentheses.
        QCOMPARE(form1.Combo1->count(), 2);
        QCOMPARE(form1.Combo1->itemText(0), QStringLiteral("Богдан (13.12.2026,10:05)"));
        QCOMPARE(form1.Combo1->itemText(1), QStringLiteral("Оксана (13.12.2026,10:00)"));
        // With nothing chosen, both go-on and delete are disabled.
        QVERIFY(!form1.Command1[2]->isEnabled() && !form1.Command1[4]->isEnabled());

        QTest::keyClick(form1.Combo1, Qt::Key_Down);
        QCOMPARE(form1.Combo1->currentIndex(), 0);
        QVERIFY(form1.Command1[2]->isEnabled() && form1.Command1[4]->isEnabled());
        // Deleting the chosen entry removes it from the list, disables both buttons again and
        // removes that player's saved-games file.
        f->click(4);
        QCOMPARE(form1.Combo1->count(), 1);
        QCOMPARE(form1.Combo1->itemText(0), QStringLiteral("Оксана (13.12.2026,10:00)"));
        QVERIFY(!form1.Command1[2]->isEnabled() && !form1.Command1[4]->isEnabled());
        QVERIFY(!QFile::exists(saved_games_file(f->dir.path(), bohdan)));
        f->click(3);

        // Oksana signs in on her one-player game as she left it.
        Game mine;
        // After the deletion the remaining player is entry 1. Her one-player game is read from
        // disk before signing in, so its board can be compared with what opens.
        mine.PlayerCode = read_roster(f->dir.path()).RosterCodes[1];
        mine.GameType = 1;
        f->store.Read_Game(mine);
        f->sign_in(0);
        QVERIFY(f->form2.isVisible() && !form1.isVisible());
        QCOMPARE(f->g.PlayerName, QStringLiteral("Оксана"));
        QCOMPARE(f->g.GameType, 1);
        QCOMPARE(board_text(f->g.Board), board_text(mine.TurnBoard));
        QVERIFY(f->items().continue_game[1]->isEnabled());
        // Only the game type that has a save can be continued.
        QVERIFY(!f->items().continue_game[2]->isEnabled());
    }

    void sixth_registration_asks_first_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Так: the oldest goes") << true;
        QTest::newRow("Ні: everything stays") << false;
    }

    void sixth_registration_asks_first()
    {
        QFETCH(bool, yes);
        QList<PlayerEntry> five;
        // Five players registered elsewhere at minutes 1 to 5 fill the list. The one from minute 1
        // is the oldest.
        for (int n = 1; n <= 5; ++n)
            five << f->register_elsewhere(QStringLiteral("Гравець %1").arg(n), n);
        QByteArray before;
        // A snapshot of the players file, used to prove that answering no changes nothing.
        if (QFile file(players_file(f->dir.path())); file.open(QIODevice::ReadOnly)) before = file.readAll();

        // The queued answer decides the single question that the full list raises.
        f->dialogs.answers = {yes};
        f->register_player(QStringLiteral("Борис"));
        QCOMPARE(f->dialogs.questions.size(), 1);
        // The question names the oldest entry with its registration time and warns that its saved
        // games go too.
        QVERIFY(f->dialogs.questions[0].contains(QStringLiteral("Гравець 1 (13.12.2026,10:01)")));
        QVERIFY(f->dialogs.questions[0].contains(QStringLiteral("збережені ігри")));
        QVERIFY(f->dialogs.warnings.isEmpty());
        if (yes) {
            // Yes drops the oldest and puts the new player first.
            QCOMPARE(f->listed(), (QStringList{"Борис", "Гравець 5", "Гравець 4", "Гравець 3", "Гравець 2"}));
            QVERIFY(f->form2.isVisible() && !f->form1.isVisible());
            QCOMPARE(f->g.PlayerName, QStringLiteral("Борис"));
        } else {
            QFile file(players_file(f->dir.path()));
            QVERIFY(file.open(QIODevice::ReadOnly));
            // No leaves the players file byte for byte the same, keeps the oldest player's saved
            // games, and keeps the typed name on screen.
            QCOMPARE(file.readAll(), before);
            QVERIFY(QFile::exists(saved_games_file(f->dir.path(), five[0].Code)));
            QVERIFY(f->form1.isVisible() && !f->form2.isVisible());
            QCOMPARE(f->form1.screen(), Form1::Screen::NewName);
            QCOMPARE(f->form1.Text1->text(), QStringLiteral("Борис"));
        }
        // Either way, saved-games files match the listed players exactly.
        QVERIFY(f->no_file_without_a_player());
    }

    void the_oldest_changes_while_the_question_is_up()
    {
        for (int n = 1; n <= 5; ++n)
            f->register_elsewhere(QStringLiteral("Гравець %1").arg(n), n);
        // While Борис's player reads the question about Гравець 1, another window registers Віра, and
        // Гравець 1 goes there. Only the player asked about may go: the question comes again.
        f->dialogs.whileAsked = [&] { f->register_elsewhere(QStringLiteral("Віра"), 6); };
        // Two yes answers: one for each question.
        f->dialogs.answers = {true, true};
        f->register_player(QStringLiteral("Борис"));
        QCOMPARE(f->dialogs.questions.size(), 2);
        QVERIFY(f->dialogs.questions[0].contains(QStringLiteral("Гравець 1 (")));
        QVERIFY(f->dialogs.questions[1].contains(QStringLiteral("Гравець 2 (")));
        // Both the asked-about entries are gone, and the two newest registrations lead the list.
        QCOMPARE(f->listed(), (QStringList{"Борис", "Віра", "Гравець 5", "Гравець 4", "Гравець 3"}));
        QVERIFY(f->no_file_without_a_player());
        QVERIFY(f->form2.isVisible());
    }

    void another_window_changed_the_list_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<int>("button");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<bool>("told");
        // Row fields: what the other window does, the button then clicked here, the list expected
        // afterwards, and whether a warning is shown.
        QTest::newRow("deleting after another window registered")
            << "register" << 4 << QStringList{"Борис", "Ірина"} << false;
        QTest::newRow("deleting a player another window deleted")
            << "delete" << 4 << QStringList{"Ірина"} << true;
        QTest::newRow("signing in a player another window deleted")
            << "delete" << 2 << QStringList{"Ірина"} << true;
    }

    void another_window_changed_the_list()
    {
        QFETCH(QString, meanwhile);
        QFETCH(int, button);
        QFETCH(QStringList, listed);
        QFETCH(bool, told);
        // Registered at minutes 1 and 2, so the later one is first in the list and one Down picks
        // her.
        f->register_elsewhere(QStringLiteral("Ірина"), 1);
        const PlayerEntry anna = f->register_elsewhere(QStringLiteral("Анна"), 2);

        // This window opens the list, picks Анна; the other window changes the list before the click.
        Form1& form1 = f->form1;
        f->click(1);
        QTest::keyClick(form1.Combo1, Qt::Key_Down);
        QVERIFY(form1.Combo1->currentText().startsWith(QStringLiteral("Анна (")));
        // The change happens after the pick and before the click, so this window acts on a list
        // that is out of date.
        if (meanwhile == "register")
            f->register_elsewhere(QStringLiteral("Борис"), 3);
        else
            QCOMPARE(int(delete_player(f->dir.path(), anna.Code)), int(Deletion::Done));
        // Button 4 deletes, button 2 signs in.
        f->click(button);

        QCOMPARE(f->listed(), listed);
        QVERIFY(f->no_file_without_a_player());
        // Only acting on a player who is already gone gives the one warning. Deleting after an
        // unrelated registration succeeds quietly.
        QCOMPARE(f->dialogs.warnings.size(), told ? 1 : 0);
        if (told) QVERIFY(f->dialogs.warnings[0].contains(QStringLiteral("Анна у списку вже немає")));
        // The list on screen is the list in the file.
        QCOMPARE(form1.Combo1->count(), listed.size());
        for (int i = 0; i < listed.size(); ++i)
            QVERIFY(form1.Combo1->itemText(i).startsWith(listed[i] + " ("));
        // In every row the window stays on the list screen.
        QVERIFY(form1.isVisible() && !f->form2.isVisible());
        QCOMPARE(form1.screen(), Form1::Screen::ChooseName);
    }

    void two_player_game_with_typed_names()
    {
        Form2& form2 = f->form2;
        f->register_player(QStringLiteral("Оксана"));
        f->start_two_player_game();
        // No question is asked, because the type-2 slot holds no game yet.
        QVERIFY(f->dialogs.questions.isEmpty()); // nothing to lose in the type-2 slot
        QCOMPARE(f->dialogs.prompts,
                 QStringList(2, QStringLiteral("Введіть ім'я гравця № 2:"))); // the cancelled box came back
        QCOMPARE(f->g.GameType, 2);
        QCOMPARE(parts::Label3(form2, 0)->text(), QStringLiteral("Оксана"));
        QCOMPARE(parts::Label3(form2, 1)->text(), QStringLiteral("Тарас"));
        // The new two-player board has one balloon of each colour.
        QCOMPARE(count_cells(f->g.Board, Red), 1);
        QCOMPARE(count_cells(f->g.Board, Blue), 1);
        QCOMPARE(f->g.Score1 + f->g.Score2, 0);

        f->play_a_move();
        // After the first player's move, the turn passes to player 2.
        QCOMPARE(f->g.CurrentPlayer, 2);
    }

    void signing_in_opens_the_game_saved_last()
    {
        f->two_player_game_saved_last();
        // Stops before the second half when the setup already failed.
        if (QTest::currentTestFailed()) return;
        f->one_player_game_saved_last();
    }

    void continue_after_signing_in_again()
    {
        f->two_player_game_saved_last();
        if (QTest::currentTestFailed()) return;
        f->one_player_game_saved_last();
        if (QTest::currentTestFailed()) return;

        Form2& form2 = f->form2;
        f->items().change_user->trigger();
        f->sign_in(0);
        QCOMPARE(f->g.GameType, 1);
        // Continuing type 2 after signing in must bring back the saved board, the turn of player 2
        // and the typed second name.
        QAction* two = f->items().continue_game[2];
        QVERIFY(two->isEnabled());
        two->trigger();
        QCOMPARE(f->g.GameType, 2);
        QCOMPARE(board_text(f->g.Board), board_text(f->twoPlayerBoard));
        QCOMPARE(f->g.CurrentPlayer, 2);
        QCOMPARE(parts::Label3(form2, 1)->text(), QStringLiteral("Тарас"));
        QCOMPARE(form2.windowTitle(), QStringLiteral("Тревонія: Оксана (нормальна гра, два гравці)"));
        // ranDry must stay false at the end of the run.
        QVERIFY(!f->dialogs.ranDry);
    }
    void new_internet_game_of_one_player()
    {
        f->register_player(QStringLiteral("Оксана"));
        const QString code = f->g.PlayerCode;
        // The state goes up only once it is saved: the first time as the new game, then with its board.
        QStringList sent;
        // Runs at each send. It records the game type, the slot-4 state digit as it is on disk at
        // that moment, the game code and the score.
        f->net.whileSending = [&](Game& g) {
            sent << QStringLiteral("%1 %2 %3 %4")
                        .arg(g.GameType)
                        .arg(f->saved_state(4))
                        .arg(g.GameCode)
                        .arg(g.Score1);
        };
        // The transfer marked as running must be cancelled before the first send.
        f->net.transferRunning = true;
        f->items().new_game[4]->trigger();

        QVERIFY(f->dialogs.questions.isEmpty());
        QCOMPARE(f->net.calls, (QStringList{"cancel", "send", "send", "read"}));
        // First send: state 0 and the player's code as game code. Second send: state 1, so the
        // saved state moves up before the board is sent.
        QCOMPARE(sent, (QStringList{"4 0 " + code + " 0", "4 1 " + code + " 0"}));
        QCOMPARE(f->g.GameType, 4);
        QCOMPARE(f->g.MySeat, 1);
        QCOMPARE(f->g.PlayerName1, QStringLiteral("Оксана"));
        QCOMPARE(f->balloons(), 3);
        QVERIFY(f->form2.isEnabled());
        // Timer 5 is running and timer 6 is not, after the game starts.
        QVERIFY(f->timer(5)->isActive());
        QVERIFY(!f->timer(6)->isActive());
        QCOMPARE(f->form2.windowTitle(), QStringLiteral("Тревонія: Оксана (Інтернет-гра, один гравець)"));
        QVERIFY(f->items().continue_game[4]->isEnabled());

        // Now there is a game to lose: the question, and No keeps it.
        const QString board = board_text(f->g.Board);
        f->net.calls.clear();
        // Answering no to the loss question makes no network calls and changes nothing on the
        // board.
        f->dialogs.answers = {false};
        f->items().new_game[4]->trigger();
        QCOMPARE(f->dialogs.questions,
                 QStringList{QStringLiteral("Результати попередньої гри (Інтернет-гра, один гравець) будуть "
                                            "втрачені!\nВи дійсно бажаєте почати нову гру?")});
        QVERIFY(f->net.calls.isEmpty());
        QCOMPARE(board_text(f->g.Board), board);
    }

    void new_internet_game_of_more_players_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("next3");
        // The next3 column is the value SavedNext3 must take for each type.
        QTest::newRow("two players") << 5 << 0;
        QTest::newRow("three players") << 6 << 3;
    }

    void new_internet_game_of_more_players()
    {
        QFETCH(int, type);
        QFETCH(int, next3);
        f->register_player(QStringLiteral("Оксана"));
        const QByteArray before = f->saved_games_bytes();
        // The menu asks for the network window through its signal; the spy records the request and
        // the type.
        QSignalSpy requested(&f->menu, &GameMenu::networkWindowRequested);
        // Both timers are switched on beforehand to show that starting the game stops them.
        f->form2.set_timer(GameTimer::Poll, true); // an earlier network game was polling
        f->form2.set_timer(GameTimer::Walk, true); // and a balloon walking

        f->items().new_game[type]->trigger();

        QCOMPARE(requested.size(), 1);
        QCOMPARE(requested[0][0].toInt(), type);
        // The game window is disabled and the polling and walking timers stop, while the network
        // window takes over.
        QVERIFY(!f->form2.isEnabled());
        QVERIFY(!f->timer(6)->isActive());
        QVERIFY(!f->timer(2)->isActive());
        // Set up for the invitation or the join, which saves and sends it; nothing is saved or sent yet.
        QCOMPARE(f->saved_games_bytes(), before);
        QVERIFY(f->net.calls.isEmpty());
        QVERIFY(f->dialogs.prompts.isEmpty());
        QCOMPARE(f->g.GameType, type);
        QCOMPARE(f->g.GameState, 0);
        QCOMPARE(f->g.CurrentPlayer, 2);
        QCOMPARE(f->g.SavedNext3, next3);
        QCOMPARE(f->g.PlayerName1, QStringLiteral(" "));
        // The game is left with state 0, player 2 to move, a single-space first name and a code of
        // eight zeros.
        QCOMPARE(f->g.GameCode, QStringLiteral("00000000"));
    }

    void continue_internet_game_of_one_player()
    {
        f->register_player(QStringLiteral("Оксана"));
        // An internet game is played one move in, then play switches to the one-player game, so
        // continuing type 4 must fetch the server's copy.
        f->items().new_game[4]->trigger();
        f->play_a_move();
        f->items().continue_game[1]->trigger();
        QCOMPARE(f->g.GameType, 1);

        // While the server's copy is read, the window shows an empty board and nobody's names.
        QStringList whileRead;
        // Captured during the read: the type being loaded, whether every cell is blank, which of
        // the listed parts are visible, and whether timer 5 runs.
        f->net.whileReading = [&](Game& g) {
            bool blank = true;
            for (int i = 0; i < CellCount; ++i)
                blank = blank && f->cell(i)->pictureName().isEmpty();
            whileRead << QString::number(g.GameType) << (blank ? "blank" : "drawn");
            for (QWidget* w : {static_cast<QWidget*>(parts::Label3(f->form2, 0)),
                               static_cast<QWidget*>(parts::Image1(f->form2, 31)),
                               static_cast<QWidget*>(parts::Command1(f->form2)),
                               static_cast<QWidget*>(parts::Command2(f->form2)),
                               static_cast<QWidget*>(parts::Text1(f->form2)),
                               static_cast<QWidget*>(parts::WebBrowser1(f->form2))})
                if (w->isVisible()) whileRead << w->objectName();
            whileRead << (f->timer(5)->isActive() ? "busy" : "idle");
        };
        f->net.calls.clear();
        // The running transfer must be cancelled before the read starts.
        f->net.transferRunning = true;
        // Walking is switched on to check that continuing stops it.
        f->form2.set_timer(GameTimer::Walk, true);
        f->items().continue_game[4]->trigger();

        QCOMPARE(f->net.calls.mid(0, 2), (QStringList{"cancel", "read"}));
        // During the read the board is blank, none of the listed parts show, and timer 5 is
        // running.
        QCOMPARE(whileRead, (QStringList{"4", "blank", "busy"}));
        QVERIFY(f->dialogs.questions.isEmpty());
        QVERIFY(!f->timer(2)->isActive());
        // Then the game is up again.
        QCOMPARE(f->g.GameType, 4);
        QVERIFY(f->balloons() > 0);
        // Once the read ends, the board, the name label and picture 31 are shown again.
        QVERIFY(parts::Label3(f->form2, 0)->isVisible() && parts::Image1(f->form2, 31)->isVisible());
        QCOMPARE(f->form2.windowTitle(), QStringLiteral("Тревонія: Оксана (Інтернет-гра, один гравець)"));
        QCOMPARE(parts::Label3(f->form2, 0)->text(), QStringLiteral("Оксана"));
    }
};

// QTEST_MAIN builds the application object and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(StartWindowTest)
#include "test_start_window.moc"
