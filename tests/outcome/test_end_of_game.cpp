// The end of a game: records, the reset slot, reports and awards, with a fake server and fake windows.
#include "game/board.h"
#include "game/network_link.h"
#include "game/state_text.h"
#include "outcome/end_of_game.h"
#include "outcome/records.h"
#include "players/saved_games.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace trevonia;

// Registers ResultKind so that a data column and QFETCH in clearing_a_finished_network_game can
// hold it.
Q_DECLARE_METATYPE(ResultKind)

namespace {

// Stands in for the windows: it keeps every outcome opened, the first text of each warning and a
// count of change_user1 calls, so tests can check what the end of a game showed.
struct FakeUi : ResultsUi {
    QList<Outcome> opened;
    QStringList warnings;
    int changes = 0;
    void open_result(const Outcome& o, int) override { opened << o; }
    void warn(const QString& a, const QString&) override { warnings << a; }
    void change_user1() override { ++changes; }
};

// Stands in for the server: server_records returns whatever table holds, so an empty or HTML reply
// acts as a failure; Send_Game_Info logs GameState and Score1 as they are when reported, and
// Send_Account logs each award text.
struct FakeServer : NetworkLink {
    QString table;
    QList<int> sentStates, sentScores;
    QStringList awards;
    QString server_records(int) override { return table; }
    void Send_Game_Info(Game& g) override
    {
        sentStates << g.GameState;
        sentScores << g.Score1;
    }
    void Send_Account(Game&, const QString& points) override { awards << points; }
};

// Builds a server reply from the given scores, all under the name "X", with build_records_text, so
// the reply has the form Records reads.
QString server_table(const QList<int>& scores)
{
    QList<RecordRow> rows;
    for (int s : scores)
        rows.append({QStringLiteral("X"), s});
    return build_records_text(rows);
}

} // namespace

class EndOfGameTest : public QObject {
    Q_OBJECT

    struct Fixture {
        // Members are built in declaration order, so dir exists before store takes its path, and
        // every other part exists before end takes references to them.
        QTemporaryDir dir;
        // A fixed clock makes the store's behaviour independent of the real time.
        FixedClock clock{QDateTime(QDate(2026, 5, 1), QTime(12, 0))};
        Game g;
        SavedGames store{dir.path(), clock};
        Records records;
        FakeServer net;
        FakeUi ui;
        EndOfGame end{g, store, records, net, ui};

        // Sets up a game in progress (GameState 1) with the given scores; "Оля" is both PlayerName
        // and PlayerName1, and both boards are filled, so a reset shows as a board of zeros.
        Fixture(int type, int s1, int s2 = 0, int s3 = 0)
        {
            g.GameType = type;
            g.PlayerName = g.PlayerName1 = QStringLiteral("Оля");
            g.PlayerName2 = QStringLiteral("Петро");
            g.PlayerName3 = QStringLiteral("Ірина");
            g.PlayerCode = QStringLiteral("OLYA0001");
            g.Score1 = s1;
            g.Score2 = s2;
            g.Score3 = s3;
            g.GameState = 1;
            BoardGrid full{};
            for (int x = 1; x <= 6; ++x)
                for (int y = 1; y <= 5; ++y)
                    full(x, y) = 1 + (x + y) % 3;
            g.BoardText = g.TurnBoardText = board_text(full);
        }
        // Reads the slot back for the same type and player code; this is how tests see whether the
        // end of the game reset or kept the saved game.
        Game saved()
        {
            Game back;
            back.GameType = g.GameType;
            back.PlayerCode = g.PlayerCode;
            store.Read_Game(back);
            return back;
        }
    };

private slots:
    void normal_one_player_enters_the_table()
    {
        // The table runs 100, 95, ... down to 55. A score of 61 beats 60 but not 65, so it takes
        // place 9, which pushes 60 to tenth and drops 55, and the window is Victory with a banner.
        Fixture f(1, 61);
        f.records.rows = blank_records();
        for (int i = 0; i < 10; ++i)
            f.records.rows[i] = {QStringLiteral("R%1").arg(i), 100 - 5 * i}; // tenth: 55
        QVERIFY(f.records.Write_Records(f.dir.path()));
        f.end.Lost();
        QCOMPARE(f.ui.opened.size(), 1);
        QCOMPARE(f.ui.opened[0].window, ResultKind::Victory);
        QVERIFY(f.ui.opened[0].banner);
        Records file;
        file.Read_Records(f.dir.path());
        QCOMPARE(file.rows[8], (RecordRow{QStringLiteral("Оля"), 61}));
        QCOMPARE(file.rows[9].score, 60); // the old tenth is gone
        // The slot now holds a fresh game of the same type.
        const Game back = f.saved();
        // After Lost the slot holds a fresh game: state 0, score 0 and a 30-cell board of '0'.
        QCOMPARE(back.GameState, 0);
        QCOMPARE(back.Score1, 0);
        QCOMPARE(back.BoardText, QString(30, '0'));
    }

    void normal_one_player_equal_to_tenth_is_defeat()
    {
        // A score of 55 equals the tenth, which earns no place: the window is Defeat, yet it still
        // shows 55, and the file's tenth row keeps R9.
        Fixture f(1, 55);
        for (int i = 0; i < 10; ++i)
            f.records.rows[i] = {QStringLiteral("R%1").arg(i), 100 - 5 * i};
        QVERIFY(f.records.Write_Records(f.dir.path()));
        f.end.Lost();
        QCOMPARE(f.ui.opened[0].window, ResultKind::Defeat);
        QCOMPARE(f.ui.opened[0].shownScore, 55);
        Records file;
        file.Read_Records(f.dir.path());
        QCOMPARE(file.rows[9].score, 55);
        QCOMPARE(file.rows[9].name, QStringLiteral("R9"));
    }

    void damaged_table_is_told_once_and_kept()
    {
        Fixture f(1, 61);
        QDir().mkpath(f.dir.path() + "/gamedata/tables");
        QFile file(table_file(f.dir.path()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A 30-byte name, then the score field " 42abc", then padding to 360 bytes: a number
        // followed by garbage, which the reader treats as damage.
        const QByteArray damaged = QByteArray(30, 'A') + QByteArray(" 42abc") + QByteArray(324, ' ');
        file.write(damaged);
        file.close();
        f.end.Lost();
        // One warning naming the file's path, a Defeat because no place could be given, and the
        // file left byte for byte as it was.
        QCOMPARE(f.ui.warnings.size(), 1);
        QVERIFY(f.ui.warnings[0].contains(shown_path(table_file(f.dir.path()))));
        QCOMPARE(f.ui.opened.size(), 1);
        QCOMPARE(f.ui.opened[0].window, ResultKind::Defeat);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), damaged);
        QCOMPARE(f.saved().GameState, 0); // the game itself still ends and is reset
    }

    void rated_one_player_reports_then_awards()
    {
        // Type 7 with 85 points against server scores from 100 down to 10: 85 ranks third, so the
        // game is reported once with state 7 and score 85, and the place-3 award "080" is sent.
        Fixture f(7, 85);
        f.net.table = server_table({100, 90, 80, 70, 60, 50, 40, 30, 20, 10});
        f.end.Lost();
        QCOMPARE(f.net.sentStates, QList<int>{7});
        QCOMPARE(f.net.sentScores, QList<int>{85});
        QCOMPARE(f.net.awards, QStringList{"080"});
        QCOMPARE(f.ui.opened[0].window, ResultKind::Victory);
        const Game back = f.saved();
        QCOMPARE(back.GameState, 0);
        QCOMPARE(back.Score1, 0);
    }

    void internet_one_player_without_place_reports_zero()
    {
        // Type 4 with 5 points, below every server score: the report carries state 0 and score 0,
        // no award is sent and the window is Defeat.
        Fixture f(4, 5);
        f.net.table = server_table({100, 90, 80, 70, 60, 50, 40, 30, 20, 10});
        f.end.Lost();
        QCOMPARE(f.net.sentStates, QList<int>{0});
        QCOMPARE(f.net.sentScores, QList<int>{0});
        QVERIFY(f.net.awards.isEmpty());
        QCOMPARE(f.ui.opened[0].window, ResultKind::Defeat);
    }

    void no_server_reply_changes_nothing_data()
    {
        // Both an empty reply and an HTML page count as no usable table.
        QTest::addColumn<QString>("reply");
        QTest::newRow("no reply") << QString();
        QTest::newRow("a web page") << QStringLiteral("<html>gone</html>");
    }

    void no_server_reply_changes_nothing()
    {
        QFETCH(QString, reply);
        // The game is saved first so the unchanged slot proves something: one warning, one
        // change_user1 call, no window, no report, and the slot still holds state 1 with 85
        // points.
        Fixture f(7, 85);
        f.net.table = reply;
        QVERIFY(f.store.Save_Game(f.g));
        f.end.Lost();
        QCOMPARE(f.ui.warnings.size(), 1);
        QCOMPARE(f.ui.changes, 1);
        QVERIFY(f.ui.opened.isEmpty());
        QVERIFY(f.net.sentStates.isEmpty());
        QCOMPARE(f.saved().GameState, 1);
        QCOMPARE(f.saved().Score1, 85);
    }

    void local_multi_player_resets_but_keeps_the_names_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("two players") << 2;
        QTest::newRow("three players") << 3;
    }

    void local_multi_player_resets_but_keeps_the_names()
    {
        QFETCH(int, type);
        // Scores 50, 50 and 20 make a draw between the first two players in both types; type 2
        // shows only two rows, and the third name survives, with Seated3 set, only for type 3.
        Fixture f(type, 50, 50, 20);
        f.end.Lost();
        QCOMPARE(f.ui.opened[0].window, ResultKind::Draw);
        QCOMPARE(f.ui.opened[0].rows.size(), type);
        const Game back = f.saved();
        QCOMPARE(back.GameState, 0);
        QCOMPARE(back.PlayerName2, QStringLiteral("Петро"));
        QCOMPARE(back.PlayerName3, type == 3 ? QStringLiteral("Ірина") : QString());
        QCOMPARE(back.Score1 + back.Score2 + back.Score3, 0);
        QCOMPARE(back.Seated3, type == 3 ? 1 : 0);
    }

    void network_multi_player_keeps_the_slot_and_awards()
    {
        // Type 8 seen from seat 2 with 30 points each: a draw with award "005", the viewer's own
        // name "Петро" listed first, and nothing sent through Send_Game_Info.
        Fixture f(8, 30, 30);
        f.g.MySeat = 2;
        f.end.Lost();
        QCOMPARE(f.net.awards, QStringList{"005"});
        QCOMPARE(f.ui.opened[0].rows[0].name, QStringLiteral("Петро"));
        QVERIFY(f.net.sentStates.isEmpty());
    }

    void clearing_a_finished_network_game_data()
    {
        // The state after clearing depends on the window: 1 after a Defeat, 0 after a Victory or a
        // Draw.
        QTest::addColumn<ResultKind>("window");
        QTest::addColumn<int>("state");
        QTest::newRow("defeat") << ResultKind::Defeat << 1;
        QTest::newRow("victory") << ResultKind::Victory << 0;
        QTest::newRow("draw") << ResultKind::Draw << 0;
    }

    void clearing_a_finished_network_game()
    {
        QFETCH(ResultKind, window);
        QFETCH(int, state);
        Game g;
        g.GameState = 8;
        g.FeePaid2 = 1;
        g.Score2 = 9;
        g.MoveToX = 4;
        clear_network_game(g, window);
        // Besides the state, clearing sets fees and scores to 0 and MoveToX to 1, and empties the
        // turn board.
        QCOMPARE(g.GameState, state);
        QCOMPARE(g.FeePaid2, 0);
        QCOMPARE(g.Score2, 0);
        QCOMPARE(g.MoveToX, 1);
        // Spaces are removed before comparing, so the turn board may hold separators between its
        // 30 zeros.
        QCOMPARE(g.TurnBoardText.remove(' '), QString(30, '0'));
    }
};

QTEST_GUILESS_MAIN(EndOfGameTest)
#include "test_end_of_game.moc"
