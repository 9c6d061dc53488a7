// The players file: records, the start-up check, and that no stamp mismatch ever loses saved games.
#include "players/data_paths.h"
#include "players/roster.h"
#include "players/saved_games.h"
#include "players/text1251.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace trevonia;

class RosterTest : public QObject {
    Q_OBJECT

private slots:
    void missing_file_is_created_free()
    {
        QTemporaryDir dir;
        Roster r;
        QVERIFY(check_roster(dir.path(), r));
        QFile f(players_file(dir.path()));
        QVERIFY(f.open(QIODevice::ReadOnly));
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
        QCOMPARE(bytes.left(56),
                 to1251(QStringLiteral("Ярина")) + QByteArray(25, ' ') + "AB12CD3413.12.202610:20:30");
        const Roster back = read_roster(dir.path());
        QCOMPARE(back.RosterNames[2], QStringLiteral("Богдан"));
        QCOMPARE(back.used_count(), 2);
    }

    void stamp_mismatch_keeps_every_saved_game()
    {
        QTemporaryDir dir;
        Roster r;
        r.RosterNames[1] = QStringLiteral("Ярина");
        r.RosterCodes[1] = QStringLiteral("AB12CD34");
        r.RosterDates[1] = QStringLiteral("01.02.2020"); // far from the file's real time
        r.RosterTimes[1] = QStringLiteral("03:04:05");
        QVERIFY(write_roster(dir.path(), r));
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
        QVERIFY(roster_stamp_matches(r, QDateTime(QDate(2026, 12, 13), QTime(10, 20, 1))));
        QVERIFY(!roster_stamp_matches(r, QDateTime(QDate(2026, 12, 13), QTime(10, 21, 0))));
    }

    void short_or_garbled_file_reads_free_records()
    {
        QTemporaryDir dir;
        QDir().mkpath(config_folder(dir.path()));
        QFile f(players_file(dir.path()));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Name-only-and-then-nothing");
        f.close();
        Roster r;
        QVERIFY(check_roster(dir.path(), r));
        QCOMPARE(r.used_count(), 0);
    }
};

QTEST_GUILESS_MAIN(RosterTest)
#include "test_roster.moc"
