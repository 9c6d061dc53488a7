// The "Нова гра" commands: when they ask, what No keeps, the other players' names, and the account check of
// rated games.
#include "../support/fake_dialogs.h"
#include "../support/flow_fixture.h"
#include "game/board.h"
#include "game/game_flow.h"
#include "game/state_text.h"
#include "players/new_game_command.h"
#include "players/saved_games.h"

#include <QTemporaryDir>
#include <QTest>

using namespace trevonia;

namespace {

struct Fixture : FlowFixture {
    FakeDialogs dialogs;

    Fixture() : FlowFixture(11)
    {
        g.PlayerName = QStringLiteral("Тарас");
        g.PlayerCode = QStringLiteral("TARAS001");
        store.write_default_slots(g.PlayerCode, g.PlayerName);
    }

    // A game of the type in its slot, with the given state digit and a score to recognise it by.
    void save_game(int type, int state)
    {
        // The state digit and score 77 mark this save; Board, BoardText and TurnBoardText are all
        // set to one and the same board before Save_Game.
        g.GameType = type;
        g.GameState = state;
        g.Score1 = 77;
        g.PlayerName1 = g.PlayerName;
        g.PlayerName2 = QStringLiteral("Старий");
        g.Board = board_from({"RB....", "......", "......", "......", "....G."});
        g.BoardText = board_text(g.Board);
        g.TurnBoardText = g.BoardText;
        QVERIFY(store.Save_Game(g));
    }

    // A fresh Game with only the code and type set, so what comes back is what the file holds for
    // that type, not values left in g.
    Game saved(int type)
    {
        Game back;
        back.PlayerCode = g.PlayerCode;
        back.GameType = type;
        store.Read_Game(back);
        return back;
    }
};

// The site account as the command sees it: a check that answers as told.
struct CheckingLink : NetworkLink {
    // The answer every check gives; calls logs each check and send in the order they come.
    bool accepted = false;
    QStringList calls;
    // The log holds both the type asked and the type in play at the moment of the check; the data
    // rows expect them equal, so the check must run before g changes.
    bool check_account(Game& g, int type) override
    {
        calls << QStringLiteral("check %1, game %2 in play").arg(type).arg(g.GameType);
        return accepted;
    }
    void Send_Game_Info(Game& g) override { calls << QStringLiteral("send %1").arg(g.GameType); }
};

// Indexed by game type 1 to 3; index 0 is never used by these rows.
const char* const Words[] = {"", "звичайна, один гравець", "звичайна, два гравці", "звичайна, три гравці"};

} // namespace

class NewGameCommandTest : public QObject {
    Q_OBJECT

private slots:
    void rated_games_start_on_a_checked_account_data();
    void rated_games_start_on_a_checked_account();
    // Columns: type, saved state digit, whether another type's question was just answered Yes,
    // this answer, whether asked, whether the game started; in these rows state 0 is the only one
    // that skips the question.
    void asks_about_a_game_in_progress_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("earlierYes");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("started");
        QTest::newRow("nothing to continue starts at once") << 1 << 0 << false << false << false << true;
        QTest::newRow("one player in progress, No keeps it") << 1 << 1 << false << false << true << false;
        QTest::newRow("one player in progress, Yes starts") << 1 << 1 << false << true << true << true;
        QTest::newRow("two players in progress, No keeps it") << 2 << 1 << false << false << true << false;
        QTest::newRow("three players in progress, Yes starts") << 3 << 1 << false << true << true << true;
        QTest::newRow("any other state asks too") << 1 << 2 << false << false << true << false;
        QTest::newRow("an earlier Yes is not this answer") << 2 << 8 << true << false << true << false;
        // The question of another type was answered Yes; this one is asked again, and its answer counts.
        QTest::newRow("an earlier Yes does not skip the question, No")
            << 3 << 1 << true << false << true << false;
        QTest::newRow("an earlier Yes does not skip the question, Yes")
            << 3 << 1 << true << true << true << true;
    }

    void asks_about_a_game_in_progress()
    {
        QFETCH(int, type);
        QFETCH(int, state);
        QFETCH(bool, earlierYes);
        QFETCH(bool, answer);
        QFETCH(bool, asked);
        QFETCH(bool, started);
        Fixture f;
        if (earlierYes) {
            // Another type's question answered Yes just before.
            const int other = type == 1 ? 2 : 1;
            f.save_game(other, 1);
            f.dialogs.answers = {true};
            f.dialogs.typed = {QStringLiteral("Марко")};
            QCOMPARE(new_game_command(f.flow, f.dialogs, f.net, other), NewGameStart::Started);
            // Clears what that first command asked and prompted, so the counts below are for this
            // call alone.
            f.dialogs.questions.clear();
            f.dialogs.prompts.clear();
        }
        f.save_game(type, state);
        const QString before = f.saved(type).SaveSlots[type];
        f.dialogs.answers = {answer};
        // One name for each seat from 2 up to the type, for example two names for type 3.
        for (int n = 2; n <= type; ++n)
            f.dialogs.typed.push_back(QStringLiteral("Гравець %1").arg(n));
        // A move is walking when the command comes.
        f.view.set_cells_enabled(false);
        f.view.set_timer(GameTimer::Walk, true);

        QCOMPARE(new_game_command(f.flow, f.dialogs, f.net, type) == NewGameStart::Started, started);

        QCOMPARE(f.dialogs.questions.size(), asked ? 1 : 0);
        // The question names the game by Words[type]; type 2, for example, puts "звичайна, два
        // гравці" inside the brackets.
        if (asked)
            QCOMPARE(f.dialogs.questions[0],
                     QStringLiteral("Результати попередньої гри (") + Words[type] +
                         QStringLiteral(") будуть втрачені!\nВи дійсно бажаєте почати нову гру?"));
        const Game back = f.saved(type);
        if (started) {
            QCOMPARE(f.g.GameType, type);
            QCOMPARE(back.Score1, 0);
            QCOMPARE(back.PlayerName1, QStringLiteral("Тарас"));
            // One prompt for each other seat: type 3 gives two.
            QCOMPARE(f.dialogs.prompts.size(), type - 1);
            QVERIFY(!f.view.running(GameTimer::Walk));
            QVERIFY(f.view.cellsEnabled);
        } else {
            // No means the walk goes on and nothing is touched.
            QCOMPARE(back.SaveSlots[type], before);
            QCOMPARE(f.g.Score1, 77);
            QVERIFY(f.dialogs.prompts.isEmpty());
            QVERIFY(f.view.running(GameTimer::Walk));
        }
    }

    void names_of_the_other_players_data()
    {
        // For each row: the texts the fake hands back in order, the prompts expected, the warnings
        // and the two names saved.
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("typed"); // an empty text is a cancelled box
        QTest::addColumn<QStringList>("prompted");
        QTest::addColumn<int>("warnings");
        QTest::addColumn<QString>("name2");
        QTest::addColumn<QString>("name3");
        const QString n2 = QStringLiteral("Введіть ім'я гравця № 2:"),
                      n3 = QStringLiteral("Введіть ім'я гравця № 3:");
        QTest::newRow("one player asks nothing") << 1 << QStringList{} << QStringList{} << 0 << ""
                                                 << "";
        QTest::newRow("two players") << 2 << QStringList{"Оксана"} << QStringList{n2} << 0 << "Оксана"
                                     << "";
        QTest::newRow("cancelled boxes come back")
            << 2 << QStringList{"", "", "Оксана"} << QStringList{n2, n2, n2} << 0 << "Оксана"
            << "";
        QTest::newRow("only spaces come back")
            << 2 << QStringList{"   ", "Оксана"} << QStringList{n2, n2} << 0 << "Оксана"
            << "";
        // An empty answer asks the same seat again, so Петро, "", Марія gives prompts for seats 2,
        // 3, 3 and Марія sits third.
        QTest::newRow("three players in order")
            << 3 << QStringList{"Петро", "", "Марія"} << QStringList{n2, n3, n3} << 0 << "Петро"
            << "Марія";
        // A refused name gives one warning and the same prompt again.
        QTest::newRow("a name windows-1251 cannot hold is refused")
            << 2 << QStringList{QStringLiteral("Оля \U0001F600"), "Оля"} << QStringList{n2, n2} << 1 << "Оля"
            << "";
        // Names over 30 characters keep their first 30: 40 Ж become 30, and 31 Щ become 30.
        QTest::newRow("long names are cut to 30")
            << 3 << QStringList{QString(40, QChar(u'Ж')), QString(31, QChar(u'Щ'))} << QStringList{n2, n3}
            << 0 << QString(30, QChar(u'Ж')) << QString(30, QChar(u'Щ'));
        // The computer's name marks its seat; a typed name never carries the plain apostrophe it has.
        const QString computer = FakeDialogs::ComputerButton;
        QTest::newRow("the computer for player 2")
            << 2 << QStringList{computer} << QStringList{n2} << 0 << "Комп'ютер"
            << "";
        QTest::newRow("the computer for player 3 beside a person")
            << 3 << QStringList{"Петро", "", computer} << QStringList{n2, n3, n3} << 0 << "Петро"
            << "Комп'ютер";
        // Two computer seats get their seat numbers after the name.
        QTest::newRow("two computers are told apart")
            << 3 << QStringList{computer, computer} << QStringList{n2, n3} << 0 << "Комп'ютер 2"
            << "Комп'ютер 3";
        // The typed plain apostrophe comes back as ’, so a person is never read as a computer
        // seat.
        QTest::newRow("a person typed as the computer's name stays a person")
            << 2 << QStringList{"Комп'ютер"} << QStringList{n2} << 0 << "Комп’ютер"
            << "";
    }

    void names_of_the_other_players()
    {
        QFETCH(int, type);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, prompted);
        QFETCH(int, warnings);
        QFETCH(QString, name2);
        QFETCH(QString, name3);
        Fixture f;
        // Names of an earlier game must not leak into the new one.
        f.g.PlayerName2 = QStringLiteral("Старий");
        f.g.PlayerName3 = QStringLiteral("Давній");
        for (const QString& t : typed)
            f.dialogs.typed.push_back(t);

        QCOMPARE(new_game_command(f.flow, f.dialogs, f.net, type), NewGameStart::Started);

        QVERIFY(!f.dialogs.ranDry);
        QCOMPARE(f.dialogs.prompts, prompted);
        QCOMPARE(f.dialogs.warnings.size(), warnings);
        if (warnings) QVERIFY(f.dialogs.warnings[0].contains(QStringLiteral("не може")));
        const Game back = f.saved(type);
        QCOMPARE(back.PlayerName1, QStringLiteral("Тарас"));
        QCOMPARE(back.PlayerName2, name2);
        QCOMPARE(back.PlayerName3, name3);
        QCOMPARE(back.Score1 + back.Score2 + back.Score3, 0);
        QCOMPARE(back.CurrentPlayer, 1);
        QCOMPARE(back.GameCode, f.g.PlayerCode);
        // A fresh board: one balloon per player's colour, or the three of a one-player start.
        QCOMPARE(CellCount - count_cells(f.g.Board, Empty), type == 1 ? 3 : type);
    }
};

// A rated game is checked after the question and before anything changes.
void NewGameCommandTest::rated_games_start_on_a_checked_account_data()
{
    // For types 7, 8 and 9: a refused check keeps the game; an accepted one starts type 7 at once
    // with a send, while 8 and 9 go to the network window without one.
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("start");
    QTest::addColumn<QStringList>("calls");
    for (int type : {7, 8, 9}) {
        // Both %1 markers take the one argument, so type 8 gives "check 8, game 8 in play": the
        // game in play is still the saved one when the check runs.
        const QString check = QStringLiteral("check %1, game %1 in play").arg(type);
        QTest::newRow(qPrintable(QStringLiteral("%1 refused").arg(type)))
            << type << false << int(NewGameStart::Kept) << QStringList{check};
        QTest::newRow(qPrintable(QStringLiteral("%1 accepted").arg(type)))
            << type << true << int(type == 7 ? NewGameStart::Started : NewGameStart::NetworkWindow)
            << (type == 7 ? QStringList{check, QStringLiteral("send 7")} : QStringList{check});
    }
}

// The Yes answer is queued so the check comes after the question; on refusal the slot, the score
// 77 and the walk timer are all left as they were.
void NewGameCommandTest::rated_games_start_on_a_checked_account()
{
    QFETCH(int, type);
    QFETCH(bool, accepted);
    QFETCH(int, start);
    QFETCH(QStringList, calls);
    Fixture f;
    f.save_game(type, 1);
    const QString before = f.saved(type).SaveSlots[type];
    f.view.set_timer(GameTimer::Walk, true);
    CheckingLink link;
    link.accepted = accepted;
    f.dialogs.answers = {true};

    // start is an int column, so the returned NewGameStart is compared as an int.
    QCOMPARE(int(new_game_command(f.flow, f.dialogs, link, type)), start);

    QCOMPARE(f.dialogs.questions.size(), 1);
    QCOMPARE(link.calls, calls);
    // For an accepted check only the question count and the call log are checked.
    if (accepted) return;
    QCOMPARE(f.saved(type).SaveSlots[type], before);
    QCOMPARE(f.g.Score1, 77);
    QVERIFY(f.view.running(GameTimer::Walk));
}

QTEST_GUILESS_MAIN(NewGameCommandTest)
#include "test_new_game_command.moc"
