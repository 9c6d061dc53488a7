// Two game processes on one data folder: the players file, a saved-games file and the records table
// changed by both at once, a lock held by a live window, and a lock left by a window that was killed.
// The test binary is its own second window: started with "--window", it plays one side of a race.
#include "game/clock.h"
#include "game/data_paths.h"
#include "game/random_source.h"
#include "outcome/records.h"
#include "players/file_lock.h"
#include "players/registration.h"
#include "players/roster.h"
#include "players/saved_games.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

using namespace trevonia;

namespace {

constexpr int Rounds = 60;
const QString SharedCode = QStringLiteral("SHARED01");

// One window's side of each race. Each returns how often the window found one of its own writes undone
// or a change refused; a window alone on the folder finds none.

// Registers and deletes a passing player, round after round, while its own player must stay listed with
// their saved games.
int players_side(const QString& folder, const PlayerEntry& keeper, unsigned seed)
{
    Clock clock;
    SeededRandom random(seed);
    SavedGames store(folder, clock);
    int faults = 0;
    for (int i = 1; i <= Rounds; ++i) {
        const Registration passing =
            register_player(store, clock, random, keeper.Name + QStringLiteral(" %1").arg(i));
        if (passing.step != RegisterStep::Done ||
            delete_player(folder, passing.player.Code) != Deletion::Done) {
            ++faults;
            continue;
        }
        const Roster r = read_roster(folder);
        if (find_player(r, passing.player.Code) != 0 ||
            QFile::exists(saved_games_file(folder, passing.player.Code)))
            ++faults;
        if (find_player(r, keeper.Code) == 0 || !QFile::exists(saved_games_file(folder, keeper.Code)))
            ++faults;
    }
    return faults;
}

// Saves one game type of the shared player, round after round, the score counting the rounds: before each
// save the slot must still hold the previous round's score.
int saves_side(const QString& folder, int type)
{
    Clock clock;
    SavedGames store(folder, clock);
    int faults = 0;
    for (int i = 1; i <= Rounds; ++i) {
        Game g;
        g.PlayerCode = SharedCode;
        g.GameType = type;
        store.Read_Game(g);
        if (g.Score1 != i - 1) ++faults;
        g.Score1 = i;
        if (!store.Save_Game(g)) ++faults;
    }
    return faults;
}

// Enters rising scores into the table: `first`, `first` + 2, ...
int records_side(const QString& folder, const QString& name, int first)
{
    Records records;
    int faults = 0;
    for (int i = 0; i < Rounds; ++i) {
        const TableEntry entry = records.Enter_Record(folder, name, first + 2 * i);
        if (entry.damaged || !entry.error.isEmpty()) ++faults;
    }
    return faults;
}

PlayerEntry register_keeper(const QString& folder, const QString& name, unsigned seed)
{
    Clock clock;
    SeededRandom random(seed);
    SavedGames store(folder, clock);
    return register_player(store, clock, random, name).player;
}

void say(const char* line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

bool wait_for_go()
{
    char line[16];
    return std::fgets(line, sizeof line, stdin) != nullptr;
}

// The second window: "--window players|saves|records FOLDER" plays its side of a race once the test says
// go, and exits with its count of faults; "--window hold FILE" holds the file's lock until told to let go.
int second_window(const QStringList& args)
{
    const QString what = args.value(0), folder = args.value(1);
    if (what == QLatin1String("hold"))
        return with_file_lock(folder,
                              [] {
                                  say("locked");
                                  return wait_for_go();
                              })
                   ? 0
                   : 100;
    PlayerEntry keeper;
    if (what == QLatin1String("players")) keeper = register_keeper(folder, QStringLiteral("Борис"), 2);
    say("ready");
    if (!wait_for_go()) return 100;
    if (what == QLatin1String("players")) return qMin(99, players_side(folder, keeper, 22));
    if (what == QLatin1String("saves")) return qMin(99, saves_side(folder, 3));
    if (what == QLatin1String("records")) return qMin(99, records_side(folder, QStringLiteral("Борис"), 1));
    return 100;
}

} // namespace

class TwoGameWindowsTest : public QObject {
    Q_OBJECT

    // The second window, started on the data folder and ready for its part.
    struct SecondWindow {
        QProcess process;

        bool start(const QStringList& args, const char* ready)
        {
            process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            process.start(QCoreApplication::applicationFilePath(), QStringList{"--window"} + args);
            if (!process.waitForStarted(30000)) return false;
            while (!process.canReadLine())
                if (!process.waitForReadyRead(30000)) return false;
            return process.readLine().trimmed() == ready;
        }
        void go()
        {
            process.write("go\n");
            process.waitForBytesWritten(30000);
        }
        // Its count of faults once it has finished, or -1 when it did not finish normally.
        int faults()
        {
            if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) return -1;
            return process.exitCode();
        }
        ~SecondWindow()
        {
            if (process.state() != QProcess::NotRunning) {
                process.kill();
                process.waitForFinished(30000);
            }
        }
    };

    static QStringList files_in(const QString& folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

private slots:
    void both_windows_keep_their_writes_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("players file") << "players";
        QTest::newRow("one player's saved games, two game types") << "saves";
        QTest::newRow("records table") << "records";
    }

    void both_windows_keep_their_writes()
    {
        QFETCH(QString, file);
        QTemporaryDir dir;
        const QString folder = dir.path();
        Clock clock;
        SavedGames store(folder, clock);
        PlayerEntry anna;
        if (file == "players") anna = register_keeper(folder, QStringLiteral("Анна"), 1);
        if (file == "saves") QVERIFY(store.write_default_slots(SharedCode, QStringLiteral("Оля")));

        SecondWindow other;
        QVERIFY(other.start({file, folder}, "ready"));
        other.go();
        int faults = -1;
        if (file == "players") faults = players_side(folder, anna, 11);
        if (file == "saves") faults = saves_side(folder, 2);
        if (file == "records") faults = records_side(folder, QStringLiteral("Анна"), 2);
        QCOMPARE(faults, 0);
        QCOMPARE(other.faults(), 0);

        if (file == "players") {
            // Both stay, newest first, each with their saved games, and nothing else is left behind.
            const Roster r = read_roster(folder);
            QCOMPARE(r.used_count(), 2);
            QCOMPARE(r.RosterNames[1], QStringLiteral("Борис"));
            QCOMPARE(r.RosterCodes[2], anna.Code);
            QStringList expected{r.RosterCodes[1] + ".cfg", anna.Code + ".cfg", "sessions.cfg"};
            expected.sort();
            QCOMPARE(files_in(config_folder(folder)), expected);
        }
        if (file == "saves") {
            // Each window's last save is in its own slot; the other seven slots are as they started.
            Game g;
            g.PlayerCode = SharedCode;
            for (int type = 1; type <= 9; ++type) {
                g.GameType = type;
                store.Read_Game(g);
                QCOMPARE(g.Score1, type == 2 || type == 3 ? Rounds : 0);
            }
            QCOMPARE(files_in(config_folder(folder)), QStringList{SharedCode + ".cfg"});
        }
        if (file == "records") {
            // The ten best of both windows' scores, whoever entered them.
            Records table;
            QVERIFY(table.Read_Records(folder));
            for (int place = 1; place <= 10; ++place) {
                const int score = 2 * Rounds + 1 - place;
                QCOMPARE(table.rows[place - 1],
                         (RecordRow{score % 2 ? QStringLiteral("Борис") : QStringLiteral("Анна"), score}));
            }
            QCOMPARE(files_in(data_folder(folder) + "tables"), QStringList{"table.dat"});
        }
    }

    void a_save_gives_up_on_a_lock_another_window_keeps()
    {
        QTemporaryDir dir;
        Clock clock;
        SavedGames store(dir.path(), clock);
        QVERIFY(store.write_default_slots(SharedCode, QStringLiteral("Оля")));
        const QString path = saved_games_file(dir.path(), SharedCode);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();

        SecondWindow other;
        QVERIFY(other.start({"hold", path}, "locked"));
        Game g;
        g.PlayerCode = SharedCode;
        g.GameType = 4;
        g.Score1 = 77;
        QVERIFY(!store.Save_Game(g));
        QVERIFY(store.last_error().contains(shown_path(path)));
        QVERIFY(store.last_error().contains(QStringLiteral("інше вікно гри")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        file.close();

        // Once the other window lets go, the save goes through.
        other.go();
        QCOMPARE(other.faults(), 0);
        QVERIFY2(store.Save_Game(g), qPrintable(store.last_error()));
        Game back;
        back.PlayerCode = SharedCode;
        back.GameType = 4;
        store.Read_Game(back);
        QCOMPARE(back.Score1, 77);
    }

    void a_lock_left_by_a_killed_window_is_taken_over()
    {
        QTemporaryDir dir;
        Clock clock;
        SavedGames store(dir.path(), clock);
        const QString path = saved_games_file(dir.path(), SharedCode);
        {
            SecondWindow other;
            QVERIFY(other.start({"hold", path}, "locked"));
            other.process.kill();
            QVERIFY(other.process.waitForFinished(30000));
        }
        QVERIFY(QFile::exists(path + ".lock"));
        Game g;
        g.PlayerCode = SharedCode;
        g.GameType = 1;
        g.Score1 = 5;
        QVERIFY2(store.Save_Game(g), qPrintable(store.last_error()));
        QVERIFY(!QFile::exists(path + ".lock"));
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--window") == 0) return second_window(app.arguments().mid(2));
    TwoGameWindowsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_two_game_windows.moc"
