// The shell wired to the real windows: menu commands, the options window, the pause, every way
// out, and the rules and developers windows.
#include "../support/game_window_fixture.h"
#include "fake_media_player.h"
#include "game/form2.h"
#include "game/settings.h"
#include "outcome/result_form.h"
#include "outcome/results_ui.h"
#include "players/saved_games.h"
#include "shell/form3.h"
#include "shell/form4.h"
#include "shell/form5.h"
#include "shell/music.h"
#include "shell/shell.h"
#include "shell/sound_effects.h"

#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

using namespace trevonia;

namespace {

// Stands in for the desktop's mail program and browser.
class Desktop : public QObject {
    Q_OBJECT
public:
    // URLs handed to the desktop, in the order they were opened.
    QList<QUrl> opened;
public slots:
    // The slot name "open" is what setUrlHandler is given below, so renaming it would break the
    // link checks.
    void open(const QUrl& url) { opened << url; }
};

// One tick of a running timer, without waiting for it; a stopped timer does not tick.
// Leaves a small window by its button (clicked or pressed with Enter), its close box or Escape.
void close_by(QWidget* window, QAbstractButton* button, const QString& way)
{
    // Enter and Escape are sent as key presses to the window. Any other way, such as a button
    // caption from a data row, clicks the button.
    if (way == "close box")
        window->close();
    else if (way == "Enter")
        press(window, Qt::Key_Return);
    else if (way == "Escape")
        press(window, Qt::Key_Escape);
    else
        QTest::mouseClick(button, Qt::LeftButton);
}

void tick(QTimer* timer)
{
    // Invoking the timeout signal runs the connected slots without waiting for the interval.
    // QVERIFY fails the test if the signal cannot be invoked.
    if (timer->isActive()) QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
}

} // namespace

class ShellWindowsTest : public QObject {
    Q_OBJECT

    struct Fixture : GameWindowFixture {
        QWidget startWindow;
        // The test keeps raw pointers to the fakes so it can read their logs after the Shell has
        // taken ownership through unique_ptr. Both are declared before shell so they exist when it
        // is built.
        FakeMediaPlayer* musicPlayer = new FakeMediaPlayer;
        FakeMediaPlayer* commentPlayer = new FakeMediaPlayer;
        Shell shell{dir.path(),
                    random,
                    window,
                    net,
                    sounds,
                    results,
                    &startWindow,
                    std::unique_ptr<MediaPlayer>(musicPlayer),
                    std::unique_ptr<MediaPlayer>(commentPlayer)};
        int exits = 0;

        Fixture() : GameWindowFixture(5)
        {
            // An empty choice.wav is created so effect() has a file that exists. nothing.wav is
            // left absent for the missing-effect test.
            QDir(dir.path()).mkpath(QStringLiteral("gamedata/sounds"));
            QFile wav(dir.filePath(QStringLiteral("gamedata/sounds/choice.wav")));
            wav.open(QIODevice::WriteOnly);
            // Exits are counted instead of ending the process. Any pause that a test has not
            // answered itself fails at once.
            shell.exit_program = [this] { ++exits; };
            shell.pause_box = [] { QFAIL("a pause box nobody answers"); };
            // Music starts before the player's slots are written and the game window opens a new
            // game.
            shell.start_music();
            store.write_default_slots(QStringLiteral("PLAY0001"), QStringLiteral("Оля"));
            g.PlayerName = QStringLiteral("Оля");
            g.PlayerCode = QStringLiteral("PLAY0001");
            g.GameType = 1;
            window.show();
            window.new_game();
        }
        const GameMenuItems& items() const { return window.menu_items(); }
        void effect() { sounds.Play_Sound(dir.filePath(QStringLiteral("gamedata/sounds/choice.wav"))); }
        // A Timer4 tick that rolls a one, with the clip drawn from the middle.
        void commentary_tick()
        {
            // If timer 4 is stopped, tick() does nothing and no clip is drawn.
            random.push(0.0);
            random.push(0.5);
            tick(timer(4));
        }
    };

private slots:
    void the_menu_commands_are_on()
    {
        Fixture f;
        // Each of the five menu commands must be enabled once a game is running.
        for (QAction* item : {f.items().options_game, f.items().game_pause, f.items().end_game,
                              f.items().rules_game, f.items().autors_game})
            QVERIFY2(item->isEnabled(), qPrintable(item->objectName()));
    }

    void the_options_window_switches_music_sounds_and_commentary_data()
    {
        QTest::addColumn<bool>("music");
        QTest::addColumn<bool>("sounds");
        QTest::addColumn<bool>("comments");
        QTest::addColumn<QString>("way");
        // Every switch and every way out is covered. The close box, Enter and Escape rows expect
        // the same outcome as accepting, so the choices take effect however the window is left.
        QTest::newRow("all on, accepted") << true << true << true << "Прийняти";
        QTest::newRow("music off, accepted") << false << true << true << "Прийняти";
        QTest::newRow("music off, close box") << false << true << true << "close box";
        QTest::newRow("game sounds off, close box") << true << false << true << "close box";
        QTest::newRow("game sounds off, Enter") << true << false << true << "Enter";
        QTest::newRow("commentary off, accepted") << true << true << false << "Прийняти";
        QTest::newRow("everything off, Escape") << false << false << false << "Escape";
    }
    void the_options_window_switches_music_sounds_and_commentary()
    {
        QFETCH(bool, music);
        QFETCH(bool, sounds);
        QFETCH(bool, comments);
        QFETCH(QString, way);
        Fixture f;
        f.items().options_game->trigger();
        Form3* form3 = f.shell.form3();
        QVERIFY(form3->isVisible());
        QCOMPARE(form3->windowModality(), Qt::ApplicationModal);
        QCOMPARE(form3->windowTitle(), QStringLiteral("Опції"));
        // The window opens with music on, sounds on and commentary on, the state start-up leaves.
        QVERIFY(form3->Option2[0]->isChecked());
        QVERIFY(form3->Check1[0]->isChecked());
        QVERIFY(form3->Check1[1]->isChecked());

        // Option2 is the music on and off pair, and Check1 holds sounds then commentary. Since all
        // start on, one click switches a box off.
        QTest::mouseClick(form3->Option2[music ? 0 : 1], Qt::LeftButton);
        if (!sounds) QTest::mouseClick(form3->Check1[0], Qt::LeftButton);
        if (!comments) QTest::mouseClick(form3->Check1[1], Qt::LeftButton);
        close_by(form3, form3->Command1, way);
        QVERIFY(!form3->isVisible());
        // Leaving the options window never ends the program.
        QCOMPARE(f.exits, 0);

        QCOMPARE(f.musicPlayer->playing, music);
        // The track stays 01 whether the music is playing or stopped.
        QCOMPARE(f.musicPlayer->file, QStringLiteral("music/01.mp3"));
        QCOMPARE(f.timer(4)->isActive(), comments);
        f.effect();
        QCOMPARE(f.sounds.played, sounds ? QStringList{"choice.wav"} : QStringList{});
        f.commentary_tick();
        // A clip only plays when both game sounds and commentary are on.
        QCOMPARE(f.commentPlayer->playing, sounds && comments);

        // Reopened, the window shows the options as they were left.
        f.items().options_game->trigger();
        // Reopening reads the current options back into the controls.
        QCOMPARE(form3->Option2[0]->isChecked(), music);
        QCOMPARE(form3->Option2[1]->isChecked(), !music);
        QCOMPARE(form3->Check1[0]->isChecked(), sounds);
        QCOMPARE(form3->Check1[1]->isChecked(), comments);
    }

    void the_options_window_shows_its_captions_whole()
    {
        Fixture f;
        Form3* form3 = f.shell.form3();
        form3->show();
        const QList<QWidget*> controls{form3->Option2[0], form3->Option2[1], form3->Check1[0],
                                       form3->Check1[1], form3->Command1};
        for (QWidget* c : controls) {
            // Each control is at least as wide as its size hint and lies inside its parent, so no
            // caption is cut.
            QVERIFY2(c->width() >= c->sizeHint().width(), qPrintable(c->objectName()));
            QVERIFY2(c->parentWidget()->rect().contains(c->geometry()), qPrintable(c->objectName()));
        }
        for (QWidget* frame : {static_cast<QWidget*>(form3->Frame2), static_cast<QWidget*>(form3->Frame3)})
            QVERIFY(form3->rect().contains(frame->geometry()));
        // The music pair and the checkbox pair must not overlap.
        QVERIFY(!form3->Option2[0]->geometry().intersects(form3->Option2[1]->geometry()));
        QVERIFY(!form3->Check1[0]->geometry().intersects(form3->Check1[1]->geometry()));
    }

    void a_missing_effect_is_skipped()
    {
        Fixture f;
        f.sounds.Play_Sound(f.dir.filePath(QStringLiteral("gamedata/sounds/nothing.wav")));
        // A file that does not exist is not recorded as played.
        QVERIFY(f.sounds.played.isEmpty());
    }

    void the_pause_freezes_the_game_until_answered_data()
    {
        QTest::addColumn<bool>("busy");
        QTest::newRow("no transfer") << false;
        QTest::newRow("a transfer running") << true;
    }
    void the_pause_freezes_the_game_until_answered()
    {
        QFETCH(bool, busy);
        Fixture f;
        QStringList events;
        // With a transfer running, the pause has to end the request.
        f.net.transferRunning = busy;
        f.commentary_tick();
        f.timer(1)->start(); // a balloon shaking
        f.timer(6)->start(); // polling the server
        f.shell.pause_box = [&] {
            // Net calls are recorded at the moment the box is up, so the event list shows whether
            // the cancel came before the box.
            events << f.net.calls << QStringLiteral("box");
            // The request is ended, not left to finish behind the box.
            QVERIFY(!f.net.busy());
            for (int n : {1, 2, 3, 4, 8})
                QVERIFY(!f.timer(n)->isActive());
            QVERIFY(f.timer(6)->isActive());
            QVERIFY(!f.musicPlayer->playing);
            QVERIFY(!f.commentPlayer->playing);
        };
        f.items().game_pause->trigger();
        // With a transfer, the cancel comes first. Without one, the box is the only event.
        QCOMPARE(events, busy ? QStringList({"cancel", "box"}) : QStringList{"box"});
        // The request is not repeated by the pause.
        QCOMPARE(f.net.calls, busy ? QStringList{"cancel"} : QStringList{});
        // Timer 1, running before, starts again, while timer 2, never started, stays off. Timer 4
        // and both players resume.
        QVERIFY(f.timer(1)->isActive());
        QVERIFY(!f.timer(2)->isActive());
        QVERIFY(f.timer(4)->isActive());
        QVERIFY(f.musicPlayer->playing);
        QVERIFY(f.commentPlayer->playing);
        // The clip carries on after the pause, and the music stays low under it.
        QCOMPARE(f.musicPlayer->volume, DuckedMusicVolume);
    }

    void the_music_makes_room_for_the_commentator_data()
    {
        QTest::addColumn<bool>("music");
        QTest::addColumn<QString>("silence");
        // Three ways the clip can fall silent. The quit row runs only with music on, because
        // quitting closes the music player anyway.
        QTest::newRow("clip plays to its end") << true << "end";
        QTest::newRow("clip cannot be played") << true << "fail";
        QTest::newRow("way out during a clip") << true << "quit";
        QTest::newRow("music off, clip plays to its end") << false << "end";
        QTest::newRow("music off, clip cannot be played") << false << "fail";
    }
    void the_music_makes_room_for_the_commentator()
    {
        QFETCH(bool, music);
        QFETCH(QString, silence);
        Fixture f;
        f.shell.options.music = music;
        f.shell.flow().accept_options();
        f.musicPlayer->take();
        // The music starts at full volume, 1.0.
        QCOMPARE(f.musicPlayer->volume, 1.0);

        f.commentary_tick();
        QVERIFY(f.commentPlayer->playing);
        QCOMPARE(f.musicPlayer->volume, DuckedMusicVolume);
        // Lowered, not started or stopped: music switched off stays off.
        QCOMPARE(f.musicPlayer->playing, music);

        if (silence == "end")
            f.commentPlayer->reach_end(1800);
        else if (silence == "fail")
            f.commentPlayer->fail();
        else
            f.items().end_game->trigger();
        // Volume goes back to 1.0 in every case. Music plays again only if it was on and the way
        // out was not taken, and only quitting sends commands to the music player.
        QCOMPARE(f.musicPlayer->volume, 1.0);
        QCOMPARE(f.musicPlayer->playing, music && silence != "quit");
        QCOMPARE(f.musicPlayer->take(), silence == "quit" ? QStringList({"stop", "close"}) : QStringList{});
    }

    void every_way_out_ends_the_program_once_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Вийти") << "menu";
        QTest::newRow("game window close box") << "game window";
        QTest::newRow("start window close box") << "start window";
        QTest::newRow("result window close box") << "result window";
        QTest::newRow("result window Escape") << "result window Escape";
    }
    void every_way_out_ends_the_program_once()
    {
        QFETCH(QString, way);
        Fixture f;
        f.commentary_tick();
        f.musicPlayer->take();
        f.commentPlayer->take();
        // The rules window is opened so the test can check that it is hidden along with the rest.
        f.shell.show_rules();
        // The defeat result window serves as the result window for these rows.
        ResultForm* result = f.results.form(ResultKind::Defeat);
        if (way == "start window") {
            f.window.hide();
            f.startWindow.show();
            f.startWindow.close();
        } else if (way.startsWith("result window")) {
            f.window.hide();
            result->show();
            close_by(result, result->Command1, way == "result window" ? "close box" : "Escape");
        } else if (way == "menu") {
            // Timer 2 is started to show that the menu way out stops it.
            f.timer(2)->start();
            f.items().end_game->trigger();
            QVERIFY(!f.timer(2)->isActive());
        } else {
            f.window.close();
        }
        QCOMPARE(f.exits, 1);
        QCOMPARE(f.musicPlayer->take(), QStringList({"stop", "close"}));
        QCOMPARE(f.commentPlayer->take(), QStringList({"stop", "close"}));
        // The game, start, result and rules windows all end hidden.
        for (QWidget* w : {static_cast<QWidget*>(&f.window), &f.startWindow, static_cast<QWidget*>(result),
                           static_cast<QWidget*>(f.shell.form4())})
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));

        // Closing what is left does not start it again.
        f.window.close();
        result->close();
        // Closing the game and result windows again changes nothing: one exit and no music
        // commands.
        QCOMPARE(f.exits, 1);
        QVERIFY(f.musicPlayer->log.isEmpty());
    }

    void leaving_during_a_transfer_is_refused()
    {
        Fixture f;
        // While a transfer runs, the way out is refused: no exit, the window stays up, timer 2 and
        // the music keep running, and nothing is cancelled.
        f.net.transferRunning = true;
        f.timer(2)->start();
        f.items().end_game->trigger();
        QCOMPARE(f.exits, 0);
        QVERIFY(f.window.isVisible());
        QVERIFY(f.timer(2)->isActive());
        QVERIFY(f.musicPlayer->playing);
        // The request is left to finish, and then the way out is open.
        QVERIFY(f.net.calls.isEmpty());
        f.net.transferRunning = false;
        f.items().end_game->trigger();
        // Once the transfer is over, the same command exits once and stops timer 2.
        QCOMPARE(f.exits, 1);
        QVERIFY(!f.timer(2)->isActive());
    }

    void the_rules_window_opens_and_hides_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Далі") << "Далі";
        QTest::newRow("close box") << "close box";
        QTest::newRow("Enter") << "Enter";
        QTest::newRow("Escape") << "Escape";
    }
    void the_rules_window_opens_and_hides()
    {
        QFETCH(QString, way);
        Fixture f;
        f.items().rules_game->trigger();
        Form4* rules = f.shell.form4();
        QVERIFY(rules->isVisible());
        QCOMPARE(rules->windowModality(), Qt::ApplicationModal);
        QCOMPARE(rules->windowTitle(), QStringLiteral("Правила гри"));
        QCOMPARE(rules->Background->pictureName(), QStringLiteral("rules"));
        QVERIFY(rules->rect().contains(rules->Command1->geometry()));
        // The flag is set before the rules window is activated, and the test requires it still to
        // be set afterwards.
        Hover::HoverSoundPlayed = true;
        rules->activateWindow();
        QCoreApplication::processEvents();
        QVERIFY(Hover::HoverSoundPlayed);
        close_by(rules, rules->Command1, way);
        QVERIFY(!rules->isVisible());
        QVERIFY(f.window.isVisible());
        QCOMPARE(f.exits, 0);
    }

    void the_developers_window_links_and_moves_to_the_corner_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Далі") << "Далі";
        QTest::newRow("close box") << "close box";
        QTest::newRow("Enter") << "Enter";
        QTest::newRow("Escape") << "Escape";
    }
    void the_developers_window_links_and_moves_to_the_corner()
    {
        QFETCH(QString, way);
        Fixture f;
        Desktop desktop;
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &desktop, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &desktop, "open");
        // The game window is moved off its default place, so the credits window can be checked to
        // sit at exactly that point.
        f.window.move(40, 30);
        f.items().autors_game->trigger();
        Form5* credits = f.shell.form5();
        QVERIFY(credits->isVisible());
        QCOMPARE(credits->windowModality(), Qt::ApplicationModal);
        QCOMPARE(credits->windowTitle(), QStringLiteral("Розробники"));
        QCOMPARE(credits->Background->pictureName(), QStringLiteral("credits"));
        QCOMPARE(credits->Command1->currentFace(), QStringLiteral("btn_next"));

        for (LinkZone* zone : credits->Label1) {
            // Each zone shows no text and has a bitmap cursor with its hot spot at (12, 1).
            // Together the clicks open two URLs: a mail link whose subject starts with
            // SupportSubject, then SiteHome.
            QVERIFY(zone->text().isEmpty());
            QCOMPARE(zone->cursor().shape(), Qt::BitmapCursor);
            QCOMPARE(zone->cursor().hotSpot(), QPoint(12, 1));
            QTest::mouseClick(zone, Qt::LeftButton);
        }
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QCOMPARE(desktop.opened.size(), 2);
        QCOMPARE(desktop.opened[0].scheme(), QStringLiteral("mailto"));
        QCOMPARE(desktop.opened[0].path(), SupportMail);
        QVERIFY(desktop.opened[0]
                    .query(QUrl::FullyDecoded)
                    .startsWith(QStringLiteral("Subject=") + SupportSubject));
        QCOMPARE(desktop.opened[1], QUrl(SiteHome));
        // Following the links leaves the credits window open.
        QVERIFY(credits->isVisible());

        close_by(credits, credits->Command1, way);
        QVERIFY(!credits->isVisible());
        // After it is closed, the credits window sits at the game window's corner.
        QCOMPARE(credits->pos(), f.window.pos());
        QCOMPARE(f.exits, 0);

        // Next time it opens at the corner, and its activation lets the button click again.
        Hover::HoverSoundPlayed = true;
        f.items().autors_game->trigger();
        QCOMPARE(credits->pos(), f.window.pos());
        // Reopening puts it at the corner again, and its activation clears the hover flag that was
        // set just before.
        QTRY_VERIFY(!Hover::HoverSoundPlayed);
    }
};

// QTEST_MAIN is used here instead of the GUI-less main because these tests show real windows.
QTEST_MAIN(ShellWindowsTest)
#include "test_shell_windows.moc"
