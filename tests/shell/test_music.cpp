// Background music and commentary against a fake player: which file comes when, and what the
// player is told.
#include "../support/fake_view.h"
#include "fake_media_player.h"
#include "shell/commentary.h"
#include "shell/music.h"

#include <QTest>

using namespace trevonia;

namespace {

// Takes the number between the first '/' and the first '.': "music/07.mp3" → "07.mp3" → "07" → 7,
// and "comments/12.mp3" → 12.
int track_of(const QString& file)
{
    return file.section('/', 1).section('.', 0, 0).toInt();
}

} // namespace

class MusicTest : public QObject {
    Q_OBJECT

    struct Fixture {
        Options options;
        ScriptedRandom random;
        FakeMediaPlayer player;
        // Members are built in the order they are declared, so the options, random source and
        // player that `Music` refers to exist before it does.
        Music music{QStringLiteral("/game"), random, player, options};
        explicit Fixture(unsigned seed = 1) : random(seed) {}
    };

private slots:
    void tracks_start_with_01_and_never_repeat_back_to_back_data()
    {
        QTest::addColumn<unsigned>("seed");
        for (unsigned seed : {1u, 7u, 2024u, 99991u})
            QTest::addRow("seed %u", seed) << seed;
    }
    void tracks_start_with_01_and_never_repeat_back_to_back()
    {
        QFETCH(unsigned, seed);
        Fixture f(seed);
        f.music.start_up();
        // Start-up always opens track 01 first and plays it.
        QCOMPARE(f.player.take(), QStringList({"open music/01.mp3", "play"}));
        QCOMPARE(f.music.MusicTrack, 1);

        QSet<int> heard{1};
        int previous = 1;
        for (int i = 0; i < 500; ++i) {
            // A report in mid-track must send the player no command.
            f.player.report(10000, 50000);
            QVERIFY(f.player.take().isEmpty());
            f.player.reach_end();
            const QStringList said = f.player.take();
            // Each change is exactly stop, close, open and play, in that order.
            QCOMPARE(said.size(), 4);
            QCOMPARE(said[0], QStringLiteral("stop"));
            QCOMPARE(said[1], QStringLiteral("close"));
            QVERIFY(said[2].startsWith(QStringLiteral("open music/")));
            QCOMPARE(said[3], QStringLiteral("play"));
            const int track = track_of(f.player.file);
            QVERIFY2(track != previous, qPrintable(QStringLiteral("track %1 twice in a row").arg(track)));
            QVERIFY(track >= 1 && track <= MusicTracks);
            QCOMPARE(f.music.MusicTrack, track);
            heard << track;
            previous = track;
        }
        // Over 500 changes every track is heard at least once.
        QCOMPARE(heard.size(), MusicTracks);
    }

    void a_draw_picks_the_track_data()
    {
        QTest::addColumn<QList<double>>("draws");
        QTest::addColumn<int>("track");
        QTest::addColumn<int>("drawn");
        // In these rows 0.5 gives track 10 and 0.99999 gives track 18. In the first row 0.0 and
        // 0.01 both give track 1, the one just played, so drawing goes on until 0.06 gives track
        // 2: three draws.
        QTest::newRow("the track just played is drawn again") << QList<double>{0.0, 0.01, 0.06} << 2 << 3;
        QTest::newRow("middle") << QList<double>{0.5} << 10 << 1;
        QTest::newRow("top of the range") << QList<double>{0.99999} << 18 << 1;
    }
    void a_draw_picks_the_track()
    {
        QFETCH(QList<double>, draws);
        QFETCH(int, track);
        QFETCH(int, drawn);
        Fixture f;
        f.music.start_up();
        for (double r : draws)
            f.random.push(r);
        f.player.reach_end();
        QCOMPARE(track_of(f.player.file), track);
        // `drawn` counts how many draws the change used.
        QCOMPARE(f.random.drawn, drawn);
    }

    void reports_before_the_end_change_nothing_data()
    {
        QTest::addColumn<qint64>("position");
        QTest::addColumn<qint64>("length");
        // A position equal to a length of 0 does not count as the end, since the length is not
        // known yet.
        QTest::newRow("length not known yet") << qint64(0) << qint64(0);
        QTest::newRow("halfway") << qint64(25000) << qint64(50000);
        QTest::newRow("a step short") << qint64(49999) << qint64(50000);
    }
    void reports_before_the_end_change_nothing()
    {
        QFETCH(qint64, position);
        QFETCH(qint64, length);
        Fixture f;
        f.music.start_up();
        f.player.take();
        f.player.report(position, length);
        QVERIFY(f.player.take().isEmpty());
        QCOMPARE(f.player.file, QStringLiteral("music/01.mp3"));
    }

    void a_broken_track_gives_way_to_another_data()
    {
        QTest::addColumn<bool>("playing");
        QTest::newRow("while the music plays") << true;
        QTest::newRow("while the music is stopped") << false;
    }
    void a_broken_track_gives_way_to_another()
    {
        QFETCH(bool, playing);
        Fixture f;
        f.music.start_up();
        // The music is stopped before the failure.
        if (!playing) f.music.stop();
        f.player.take();
        // This draw gives track 6.
        f.random.push(0.3); // track 6
        f.player.fail();
        // A failed track is closed and replaced without a stop command; the new one is played only
        // if music was playing.
        QStringList expected{"close", "open music/06.mp3"};
        if (playing) expected << "play";
        QCOMPARE(f.player.take(), expected);
        QCOMPARE(f.player.playing, playing);
        // Switched on again, the music is the new track.
        f.music.play();
        QVERIFY(f.player.playing);
        QCOMPARE(f.player.file, QStringLiteral("music/06.mp3"));
    }

    void a_folder_without_music_is_given_up_quietly()
    {
        Fixture f;
        f.music.start_up();
        f.player.take();
        // This counts the track 01 opened at start-up.
        int opened = 1;
        // Each failure makes the music open another track, until it closes the player for good.
        // The loop is bounded at 100 in case it never does.
        for (int i = 0; i < 100 && f.player.isOpen; ++i) {
            f.player.fail();
            opened += f.player.take().filter(QStringLiteral("open")).size();
        }
        QVERIFY(!f.player.isOpen);
        // Each track is tried once before the music gives up.
        QCOMPARE(opened, MusicTracks);
        // One track that plays resets the count.
        f.music.MusicChange();
        f.player.report(1000, 50000);
        for (int i = 0; i < MusicTracks - 1; ++i)
            f.player.fail();
        QVERIFY(f.player.isOpen);
    }

    void a_timer_tick_brings_a_clip_one_time_in_five_data()
    {
        QTest::addColumn<double>("roll");
        QTest::addColumn<double>("clipDraw");
        QTest::addColumn<bool>("sounds");
        QTest::addColumn<QString>("clip");
        QTest::newRow("roll 1, first clip") << 0.0 << 0.0 << true << "comments/01.mp3";
        // A roll of 0.199 still brings a clip, while 0.2 does not; the clip draw picks from 01 to
        // 12.
        QTest::newRow("roll 1, last clip") << 0.199 << 0.99999 << true << "comments/12.mp3";
        QTest::newRow("roll 2") << 0.2 << 0.5 << true << "";
        QTest::newRow("roll 5") << 0.99 << 0.5 << true << "";
        QTest::newRow("roll 1, game sounds off") << 0.1 << 0.5 << false << "";
    }
    void a_timer_tick_brings_a_clip_one_time_in_five()
    {
        QFETCH(double, roll);
        QFETCH(double, clipDraw);
        QFETCH(bool, sounds);
        QFETCH(QString, clip);
        Options options;
        options.sounds = sounds;
        ScriptedRandom random;
        FakeMediaPlayer player;
        Commentary commentary(QStringLiteral("/game"), random, player, options);
        random.push(roll);
        random.push(clipDraw);
        // One tick takes the roll first and then the clip draw.
        commentary.Timer4_Timer();
        if (clip.isEmpty()) {
            QVERIFY(player.log.isEmpty());
        } else {
            QCOMPARE(player.take(), QStringList({"open " + clip, "play"}));
            // `CommentRoll` holds the number of the clip being played.
            QCOMPARE(commentary.CommentRoll, track_of(clip));
        }
    }

    void a_clip_is_closed_when_done_data()
    {
        QTest::addColumn<bool>("broken");
        QTest::newRow("played to its end") << false;
        QTest::newRow("cannot be played") << true;
    }
    void a_clip_is_closed_when_done()
    {
        QFETCH(bool, broken);
        Options options;
        ScriptedRandom random;
        FakeMediaPlayer player;
        Commentary commentary(QStringLiteral("/game"), random, player, options);
        // `CommentsChange` starts a clip without waiting for a tick.
        commentary.CommentsChange();
        player.take();
        player.report(400, 1800);
        // A report in mid-clip sends no command.
        QVERIFY(player.log.isEmpty());
        if (broken)
            player.fail();
        else
            player.reach_end(1800);
        // Whether the clip ends or fails, the player is closed and neither opens nor plays another
        // clip.
        QVERIFY(!player.isOpen);
        QVERIFY(!player.log.contains(QStringLiteral("play")));
        QVERIFY(!player.log.filter(QStringLiteral("open")).size());
    }

    // What the music hears of the commentator: true when a clip starts sounding, false once it is
    // silent for whatever reason, and true again when a paused clip carries on.
    void the_commentator_says_when_a_clip_sounds_data()
    {
        QTest::addColumn<QString>("silence");
        QTest::addColumn<bool>("resumes");
        QTest::newRow("played to its end") << "end" << false;
        QTest::newRow("cannot be played") << "fail" << false;
        QTest::newRow("closed on the way out") << "close" << false;
        QTest::newRow("paused, then carries on") << "stop" << true;
    }
    void the_commentator_says_when_a_clip_sounds()
    {
        QFETCH(QString, silence);
        QFETCH(bool, resumes);
        Options options;
        ScriptedRandom random;
        FakeMediaPlayer player;
        Commentary commentary(QStringLiteral("/game"), random, player, options);
        QList<bool> told;
        // This records every change the commentator reports.
        commentary.speaking = [&](bool on) { told << on; };

        commentary.CommentsChange();
        QCOMPARE(told, QList<bool>{true});
        // A second clip over the first is still one stretch of speech.
        commentary.CommentsChange();
        player.report(400, 1800);
        QCOMPARE(told, QList<bool>{true});

        if (silence == "end")
            player.reach_end(1800);
        else if (silence == "fail")
            player.fail();
        else if (silence == "close")
            commentary.close();
        else
            commentary.stop();
        // Each way of falling silent is reported exactly once, as false.
        QCOMPARE(told, QList<bool>({true, false}));

        // play() after a pause brings back only a clip that was cut off, never a finished one.
        commentary.play();
        QCOMPARE(told, resumes ? QList<bool>({true, false, true}) : QList<bool>({true, false}));
    }

    void the_commentator_is_quiet_without_a_clip()
    {
        Options options;
        options.sounds = false;
        ScriptedRandom random;
        FakeMediaPlayer player;
        Commentary commentary(QStringLiteral("/game"), random, player, options);
        int told = 0;
        commentary.speaking = [&](bool) { ++told; };
        // With game sounds off no clip starts, so neither `stop` nor `play` gives the callback
        // anything to report.
        commentary.CommentsChange();
        commentary.stop();
        commentary.play();
        QCOMPARE(told, 0);
    }
};

QTEST_GUILESS_MAIN(MusicTest)
#include "test_music.moc"
