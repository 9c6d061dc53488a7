// The real MP3 player on this machine's media backend, sound device or not: it reports what the
// music and the commentary rely on.
#include "shell/commentary.h"
#include "shell/music.h"
#include "shell/qt_media_player.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <limits>

using namespace trevonia;

namespace {

const QString ProgramFolder = QStringLiteral(TREVONIA_PROGRAM_FOLDER);

struct Watched {
    QtMediaPlayer player;
    int failures = 0;
    qint64 position = -1, length = -1;
    int ends = 0;
    Watched()
    {
        player.failed = [this] { ++failures; };
        player.status = [this](qint64 p, qint64 l) {
            position = p;
            length = l;
            if (p == l) ++ends;
        };
    }
};

} // namespace

class QtMediaPlayerTest : public QObject {
    Q_OBJECT

private slots:
    void a_file_that_cannot_play_is_reported_once_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("exists");
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("not audio") << QByteArray("ID3 this is no mp3 at all").repeated(200) << true;
    }
    void a_file_that_cannot_play_is_reported_once()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, exists);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("05.mp3"));
        if (exists) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        Watched w;
        w.player.open(path);
        w.player.play();
        QCOMPARE(w.failures, 0); // never from inside a command
        QTRY_COMPARE_WITH_TIMEOUT(w.failures, 1, 10000);
        QVERIFY(!w.player.isOpen());
        // A good clip afterwards plays.
        w.player.open(comment_file(ProgramFolder, 2));
        w.player.play();
        QTRY_VERIFY_WITH_TIMEOUT(w.length > 0, 10000);
        QCOMPARE(w.failures, 1);
    }

    void a_clip_plays_to_its_end_and_says_so()
    {
        Watched w;
        w.player.open(comment_file(ProgramFolder, 1));
        w.player.play();
        QTRY_COMPARE_WITH_TIMEOUT(w.ends, 1, 15000);
        QVERIFY(w.length > 0);
        QCOMPARE(w.failures, 0);
    }

    void stop_holds_the_place_and_play_carries_on()
    {
        // A whole music track: long enough that it is still playing whenever the busy machine gets
        // round to the stop. The counters outlive the player, which still reports while it stops.
        qint64 lowest = std::numeric_limits<qint64>::max(), highest = 0;
        Watched w;
        w.player.open(music_file(ProgramFolder, 1));
        w.player.play();
        QTRY_VERIFY_WITH_TIMEOUT(w.position > 500, 15000);
        w.player.stop();
        QVERIFY(!w.player.isPlaying());
        // gstreamer answers a position query mid-change with 0; the paused place settles shortly.
        QTRY_VERIFY_WITH_TIMEOUT(w.player.position() > 0, 10000);
        const qint64 held = w.player.position();
        w.player.status = [&](qint64 p, qint64) {
            lowest = qMin(lowest, p);
            highest = qMax(highest, p);
        };
        w.player.play();
        QVERIFY(w.player.isPlaying());
        QTRY_VERIFY_WITH_TIMEOUT(highest > held + 500, 15000);
        // Starting over would report positions from the top of the track again.
        QVERIFY2(lowest > held / 2,
                 qPrintable(QStringLiteral("held at %1, went on from %2").arg(held).arg(lowest)));
        QCOMPARE(w.failures, 0);
    }

    void a_new_clip_replaces_the_one_playing()
    {
        Watched w;
        w.player.open(music_file(ProgramFolder, 1));
        w.player.play();
        QTRY_VERIFY_WITH_TIMEOUT(w.length > 0, 15000);
        const qint64 first = w.length;
        QCOMPARE(w.ends, 0);
        w.player.open(comment_file(ProgramFolder, 1));
        w.player.play();
        QTRY_COMPARE_WITH_TIMEOUT(w.ends, 1, 15000);
        QVERIFY2(w.length < first, qPrintable(QStringLiteral("%1 then %2").arg(first).arg(w.length)));
    }

    void the_volume_holds_from_file_to_file()
    {
        // The music is lowered under a clip and may change track before the clip is over.
        Watched w;
        w.player.set_volume(DuckedMusicVolume);
        w.player.open(music_file(ProgramFolder, 1));
        w.player.play();
        w.player.close();
        w.player.open(music_file(ProgramFolder, 2));
        QVERIFY(qAbs(w.player.volume() - DuckedMusicVolume) < 1e-6);
        w.player.set_volume(1);
        QVERIFY(qAbs(w.player.volume() - 1) < 1e-6);
    }

    void a_closed_player_stays_closed()
    {
        Watched w;
        w.player.open(comment_file(ProgramFolder, 1));
        w.player.play();
        w.player.stop();
        w.player.close();
        w.player.play();
        QVERIFY(!w.player.isOpen());
        QVERIFY(!w.player.isPlaying());
    }
};

QTEST_GUILESS_MAIN(QtMediaPlayerTest)
#include "test_qt_media_player.moc"
