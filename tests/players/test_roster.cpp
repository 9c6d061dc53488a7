// The players file: records, the start-up check, that no stamp mismatch ever loses saved games, and that
// a garbled file is told and kept.
#include "../support/fake_view.h"
#include "game/data_paths.h"
#include "game/text1251.h"
#include "players/registration.h"
#include "players/roster.h"
#include "players/saved_games.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace trevonia;

class RosterTest : public QObject {
    Q_OBJECT

private slots:
    // When the players file is missing, the check creates it as 280 blanks, which is five free
    // records.
    void missing_file_is_created_free()
    {
        QTemporaryDir dir;
        Roster r;
        QVERIFY(check_roster(dir.path(), r));
        QFile f(players_file(dir.path()));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Freshly made, the file holds only blanks, so no player is listed.
        QCOMPARE(f.readAll(), QByteArray(280, ' '));
        QCOMPARE(r.used_count(), 0);
    }

    void records_round_trip()
    {
        QTemporaryDir dir;
        Roster r;
        r.RosterNames[1] = QStringLiteral("Ярина");
        r.RosterCodes[1] = QStringLiteral("AB12CD34");
        r.RosterDates[1] = QStringLiteral("13.12.2026");
        r.RosterTimes[1] = QStringLiteral("10:20:30");
        r.RosterNames[2] = QStringLiteral("Богдан");
        r.RosterCodes[2] = QStringLiteral("ZZ99YY88");
        r.RosterDates[2] = QStringLiteral("01.01.2026");
        r.RosterTimes[2] = QStringLiteral("00:00:01");
        QVERIFY(write_roster(dir.path(), r));
        QFile f(players_file(dir.path()));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QCOMPARE(bytes.size(), 280);
        // Each 56-byte record is a 30-byte windows-1251 name padded with spaces, then an
        // 8-character code, a 10-character date and an 8-character time. "Ярина" is 5 bytes plus
        // 25 spaces, and 30 + 8 + 10 + 8 = 56.
        QCOMPARE(bytes.left(56),
                 to1251(QStringLiteral("Ярина")) + QByteArray(25, ' ') + "AB12CD3413.12.202610:20:30");
        const Roster back = read_roster(dir.path());
        QCOMPARE(back.RosterNames[2], QStringLiteral("Богдан"));
        QCOMPARE(back.used_count(), 2);
    }

    // A roster stamp that does not match the file's time must not cost a player the saved-games
    // file or the place on the list.
    void stamp_mismatch_keeps_every_saved_game()
    {
        QTemporaryDir dir;
        Roster r;
        r.RosterNames[1] = QStringLiteral("Ярина");
        r.RosterCodes[1] = QStringLiteral("AB12CD34");
        r.RosterDates[1] = QStringLiteral("01.02.2020"); // far from the file's real time
        r.RosterTimes[1] = QStringLiteral("03:04:05");
        QVERIFY(write_roster(dir.path(), r));
        // The current time is used so the saved-games file is written with an ordinary,
        // present-day time.
        FixedClock clock(QDateTime::currentDateTime());
        SavedGames store(dir.path(), clock);
        QVERIFY(store.write_default_slots(r.RosterCodes[1], r.RosterNames[1]));

        Roster checked;
        QVERIFY(check_roster(dir.path(), checked));
        QVERIFY(QFile::exists(saved_games_file(dir.path(), QStringLiteral("AB12CD34"))));
        QCOMPARE(checked.RosterNames[1], QStringLiteral("Ярина"));
    }

    void stamp_matches_date_and_minute()
    {
        Roster r;
        r.RosterDates[1] = QStringLiteral("13.12.2026");
        r.RosterTimes[1] = QStringLiteral("10:20:59");
        // The stamp is compared to the minute: 10:20:59 matches 10:20:01, but 10:21:00 does not.
        QVERIFY(roster_stamp_matches(r, QDateTime(QDate(2026, 12, 13), QTime(10, 20, 1))));
        QVERIFY(!roster_stamp_matches(r, QDateTime(QDate(2026, 12, 13), QTime(10, 21, 0))));
    }

    void garbled_file_is_told_and_kept_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: a folder in the file's place
        QTest::addColumn<int>("listed");         // players still listed
        Roster two;
        for (int n = 1; n <= 2; ++n) {
            two.RosterNames[n] = QStringLiteral("Гравець %1").arg(n);
            two.RosterCodes[n] = QStringLiteral("CODE000%1").arg(n);
            two.RosterDates[n] = QStringLiteral("0%1.12.2026").arg(n);
            two.RosterTimes[n] = QStringLiteral("10:20:30");
        }
        // Two valid records in windows-1251 bytes; each row below spoils one part of this text.
        const QByteArray valid = to1251(format_roster(two));
        // The offset of record 2, so the offsets below fall inside the second player's record.
        const int second = RosterRecordLength;
        auto with = [&](int offset, const QByteArray& bytes) {
            // Each row gets a copy of the valid bytes, so the rows never change each other.
            return QByteArray(valid).replace(offset, bytes.size(), bytes);
        };
        // A fixed seed gives the same noise on every run; 70 words of 32 bits fill the 280 bytes.
        QRandomGenerator random(20261213);
        QByteArray noise(280, 0);
        random.fillRange(reinterpret_cast<quint32*>(noise.data()), 280 / 4);
        QTest::newRow("random bytes") << noise << 0;
        QTest::newRow("half a record") << QByteArray("Name-only-and-then-nothing") << 0;
        // One extra byte makes the whole file unreadable, so nobody is listed.
        QTest::newRow("a line break more") << valid + '\n' << 0;
        // The offsets +3, +30, +38 and +48 fall in record 2's name, code, date and time. Spoiling
        // record 2 still leaves record 1 listed.
        QTest::newRow("control character in a name") << with(second + 3, "\x02") << 1;
        QTest::newRow("code in lower case") << with(second + 30, "code0002") << 1;
        QTest::newRow("no code") << with(second + 30, "        ") << 1;
        QTest::newRow("31 February") << with(second + 38, "31.02.2026") << 1;
        QTest::newRow("a minute of 60") << with(second + 48, "10:60:30") << 1;
        // A copy of record 1 is placed in record 4 after free record 3. Records 1 and 2 are still
        // listed, but the file counts as damaged.
        QTest::newRow("a player after a free record") << with(3 * second, valid.left(second)) << 2;
        QTest::newRow("a folder in its place") << QByteArray() << 0;
    }

    void garbled_file_is_told_and_kept()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, listed);
        QTemporaryDir dir;
        const QString path = players_file(dir.path());
        // The folder is made first, so the garbled file or the folder can be put where the players
        // file belongs.
        QDir().mkpath(config_folder(dir.path()));
        if (content.isEmpty()) {
            QVERIFY(QDir().mkpath(path));
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        FixedClock clock(QDateTime(QDate(2026, 12, 13), QTime(10, 20, 30)));
        SavedGames store(dir.path(), clock);
        // Player 1's saved-games file must still be there at the end, whatever happens to the
        // players file.
        QVERIFY(store.write_default_slots(QStringLiteral("CODE0001"), QStringLiteral("Гравець 1")));

        // The start goes on, and the list shows what can still be read.
        Roster r;
        QVERIFY(check_roster(dir.path(), r));
        // The check still returns true so the program can start, and the damage is reported
        // through the damaged flag.
        QVERIFY(r.damaged);
        QCOMPARE(r.used_count(), listed);
        // The message names the file by its shown path, so the player can find it.
        QVERIFY(damaged_players_file(dir.path()).line1.contains(shown_path(path)));

        // Nothing writes over it: no registration, no deletion, no plain write.
        QString error;
        QVERIFY(!write_roster(dir.path(), Roster{}, &error));
        QVERIFY(error.contains(shown_path(path)));
        ScriptedRandom random(3);
        const Registration reg = register_player(store, clock, random, QStringLiteral("Новенька"));
        QCOMPARE(int(reg.step), int(RegisterStep::Failed));
        QVERIFY(reg.error.contains(shown_path(path)));
        // Deletion is only tried when a code can still be read; with nothing listed there is no
        // code to pass.
        if (listed > 0) {
            error.clear();
            QCOMPARE(int(delete_player(dir.path(), r.RosterCodes[1], &error)), int(Deletion::Failed));
            QVERIFY(error.contains(shown_path(path)));
        }
        QVERIFY(QFile::exists(saved_games_file(dir.path(), QStringLiteral("CODE0001"))));
        // The damaged file, or the folder in its place, is left exactly as it was found.
        if (content.isEmpty()) {
            QVERIFY(QFileInfo(path).isDir());
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), content);
        }
    }

    // A zero-byte file is not damage: it lists nobody and can be written over normally.
    void empty_file_has_no_players_yet()
    {
        QTemporaryDir dir;
        QDir().mkpath(config_folder(dir.path()));
        QFile f(players_file(dir.path()));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const Roster r = read_roster(dir.path());
        QVERIFY(!r.damaged);
        QCOMPARE(r.used_count(), 0);
        QVERIFY(write_roster(dir.path(), r));
    }
};

QTEST_GUILESS_MAIN(RosterTest)
#include "test_roster.moc"
