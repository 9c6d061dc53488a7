// Options, pause and the way out, against fake players and a fake set of windows.
#include "../support/fake_view.h"
#include "fake_media_player.h"
#include "shell/shell_flow.h"

#include <QTest>
#include <algorithm>
#include <functional>
#include <map>

using namespace trevonia;

namespace {

// Stands in for the real windows. Timer switches are kept in a map, pause boxes are counted, and
// closing and ending are logged as text so a test can check their order. The two hooks let a test
// act at the moment the pause box is up or the windows close.
class FakeShellView : public ShellView {
public:
    // A timer that was never set reads as off, so a fresh view starts with every timer stopped.
    bool timer_enabled(int timer) const override
    {
        auto it = timers.find(timer);
        return it != timers.end() && it->second;
    }
    void set_timer_enabled(int timer, bool on) override { timers[timer] = on; }
    void show_pause_box() override
    {
        ++pauseBoxes;
        // This is the only point where a test can see what the pause switched off before it is
        // switched back on.
        if (while_paused) while_paused();
    }
    void close_windows() override
    {
        events << QStringLiteral("close windows");
        // Windows closing now ask for the way out again.
        if (on_close) on_close();
    }
    void end_program() override { events << QStringLiteral("end"); }

    std::map<int, bool> timers;
    int pauseBoxes = 0;
    std::function<void()> while_paused;
    std::function<void()> on_close;
    QStringList events;
};

// Keys come out in ascending order because std::map keeps them sorted. That matches the sorted
// list from timers(), so the two compare directly.
QList<int> running(const FakeShellView& view)
{
    QList<int> on;
    for (const auto& [timer, enabled] : view.timers)
        if (enabled) on << timer;
    return on;
}

// Timers by number from a text such as "1 3 8", sorted.
QList<int> timers(const QString& text)
{
    QList<int> list;
    // Example: "8 1  3" splits into 8, 1 and 3, with the empty part from the double space dropped,
    // and sorts to 1, 3, 8. An empty text gives an empty list.
    for (const QString& n : text.split(' ', Qt::SkipEmptyParts))
        list << n.toInt();
    std::sort(list.begin(), list.end());
    return list;
}

} // namespace

class ShellFlowTest : public QObject {
    Q_OBJECT

    struct Fixture {
        // Members are built in declaration order. Options, random and both players therefore exist
        // before music and commentary take them by reference, and flow is built last from all of
        // them.
        Options options;
        ScriptedRandom random;
        FakeMediaPlayer musicPlayer;
        FakeMediaPlayer commentPlayer;
        Music music{QStringLiteral("/game"), random, musicPlayer, options};
        Commentary commentary{QStringLiteral("/game"), random, commentPlayer, options};
        FakeShellView view;
        ShellFlow flow{view, options, music, commentary};

        Fixture()
        {
            // Every test begins after a start-up with timer 4 switched on by hand. The music log
            // is drained so a test sees only its own commands.
            flow.start_up();
            view.timers[4] = true;
            musicPlayer.take();
        }
        void start_clip()
        {
            commentary.CommentsChange();
            // The commentary player's log is drained too, leaving a clip in hand without its
            // commands counting.
            commentPlayer.take();
        }
    };

private slots:
    void start_up_switches_everything_on_and_plays_01()
    {
        Fixture f;
        // Everything is switched off before the second start-up to show that start-up turns each
        // option back on rather than keeping what was stored.
        f.options = Options{false, false, false};
        f.flow.start_up();
        QVERIFY(f.options.music && f.options.sounds && f.options.comments);
        QCOMPARE(f.musicPlayer.take(), QStringList({"open music/01.mp3", "play"}));
        QCOMPARE(f.music.MusicTrack, 1);
        QCOMPARE(f.music.NextMusicTrack, 1);
    }

    void accepted_options_switch_music_and_commentary_data()
    {
        QTest::addColumn<bool>("music");
        QTest::addColumn<bool>("comments");
        QTest::addColumn<QString>("musicCommand");
        QTest::addColumn<bool>("timer4");
        // The music command follows only the music switch, and timer 4 follows only the commentary
        // switch.
        QTest::newRow("all on") << true << true << "play" << true;
        QTest::newRow("music off") << false << true << "stop" << true;
        QTest::newRow("commentary off") << true << false << "play" << false;
        QTest::newRow("both off") << false << false << "stop" << false;
    }
    void accepted_options_switch_music_and_commentary()
    {
        QFETCH(bool, music);
        QFETCH(bool, comments);
        QFETCH(QString, musicCommand);
        QFETCH(bool, timer4);
        Fixture f;
        f.options.music = music;
        f.options.comments = comments;
        f.flow.accept_options();
        // Exactly one command reaches the music player for each acceptance, and the commentary
        // player is never touched.
        QCOMPARE(f.musicPlayer.take(), QStringList{musicCommand});
        QCOMPARE(f.musicPlayer.playing, music);
        QCOMPARE(f.view.timer_enabled(4), timer4);
        QVERIFY(f.commentPlayer.log.isEmpty());
    }

    void music_switched_back_on_carries_on_with_the_same_track()
    {
        Fixture f;
        f.options.music = false;
        f.flow.accept_options();
        f.options.music = true;
        f.flow.accept_options();
        // Switching music back on sends only a stop and a play, with no open. The same file, 01,
        // carries on.
        QCOMPARE(f.musicPlayer.take(), QStringList({"stop", "play"}));
        QCOMPARE(f.musicPlayer.file, QStringLiteral("music/01.mp3"));
    }

    void game_sounds_off_silence_the_commentary_but_not_the_music()
    {
        Fixture f;
        f.options.sounds = false;
        f.flow.accept_options();
        for (int i = 0; i < 20; ++i) {
            // Each tick reads one random value. Without the sounds switch, the very first tick
            // would start a clip.
            f.random.push(0.0); // roll 1 every time
            f.commentary.Timer4_Timer();
        }
        QVERIFY(f.commentPlayer.log.isEmpty());
        QVERIFY(f.musicPlayer.playing);
        // Sounds off keeps clips from playing but leaves the commentary timer running.
        QVERIFY(f.view.timer_enabled(4));
    }

    void a_pause_brings_back_what_ran_before_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("music");
        QTest::addColumn<bool>("comments");
        // Each row lists the timers running before the pause. Timer 4 appears only where
        // commentary is on, matching what accept_options leaves switched on.
        QTest::newRow("idle board") << "4" << true << true;
        QTest::newRow("balloon shaking") << "1 4" << true << true;
        QTest::newRow("balloon walking") << "2 4" << true << true;
        QTest::newRow("burst waiting") << "3 4" << true << true;
        QTest::newRow("burst shrinking") << "4 8" << true << true;
        QTest::newRow("the computer about to move") << "4 9" << true << true;
        QTest::newRow("commentary off, shaking") << "1" << true << false;
        QTest::newRow("music off, walking") << "2 4" << false << true;
        QTest::newRow("both off, nothing running") << "" << false << false;
    }
    void a_pause_brings_back_what_ran_before()
    {
        QFETCH(QString, before);
        QFETCH(bool, music);
        QFETCH(bool, comments);
        Fixture f;
        f.options.music = music;
        f.options.comments = comments;
        f.flow.accept_options();
        // The fixture's timers are cleared so only the row's set plus the network timers run.
        f.view.timers.clear();
        for (int n : timers(before))
            f.view.timers[n] = true;
        // Network play keeps polling through a pause.
        f.view.timers[5] = f.view.timers[6] = f.view.timers[7] = true;
        f.start_clip();
        f.musicPlayer.take();

        f.view.while_paused = [&] {
            // While the box is up, only the network timers 5, 6 and 7 may run, and both players
            // are silent.
            QCOMPARE(running(f.view), timers(QStringLiteral("5 6 7")));
            QVERIFY(!f.musicPlayer.playing);
            QVERIFY(!f.commentPlayer.playing);
        };
        f.flow.Pause_Game();

        QCOMPARE(f.view.pauseBoxes, 1);
        // Once the box is answered, the same set runs again, network timers included.
        QCOMPARE(running(f.view), timers(before + QStringLiteral(" 5 6 7")));
        // Each player is stopped for the pause. Only a player whose option is on is played again,
        // so a switched-off player logs a single stop.
        QCOMPARE(f.musicPlayer.take(), music ? QStringList({"stop", "play"}) : QStringList{"stop"});
        QCOMPARE(f.commentPlayer.take(), comments ? QStringList({"stop", "play"}) : QStringList{"stop"});
        QCOMPARE(f.musicPlayer.playing, music);
        // The clip cut off by the pause carries on, it is not drawn anew.
        QCOMPARE(f.commentPlayer.playing, comments);
    }

    void the_way_out_silences_both_players_once()
    {
        Fixture f;
        f.start_clip();
        // Closing the windows calls Quit_Game again, as real windows do. With the second direct
        // call, the way out is tried three times, yet each player logs one stop and one close, and
        // the windows close and the program ends once.
        f.view.on_close = [&] { f.flow.Quit_Game(); };
        f.flow.Quit_Game();
        f.flow.Quit_Game();
        QCOMPARE(f.musicPlayer.take(), QStringList({"stop", "close"}));
        QCOMPARE(f.commentPlayer.take(), QStringList({"stop", "close"}));
        QCOMPARE(f.view.events, QStringList({"close windows", "end"}));
        QVERIFY(f.flow.quitting());
        // Nothing comes back to life afterwards: a late options window closing changes nothing.
        f.flow.accept_options();
        QVERIFY(f.musicPlayer.log.isEmpty());
    }

    void the_players_are_silenced_before_the_windows_close()
    {
        Fixture f;
        // The players must already be closed when the windows close, so silencing comes first.
        f.view.on_close = [&] {
            QVERIFY(!f.musicPlayer.isOpen);
            QVERIFY(!f.commentPlayer.isOpen);
        };
        f.flow.Quit_Game();
        // Two events show that both the closing and the end happened, so the checks in the hook
        // really ran.
        QCOMPARE(f.view.events.size(), 2);
    }
};

QTEST_GUILESS_MAIN(ShellFlowTest)
#include "test_shell_flow.moc"
