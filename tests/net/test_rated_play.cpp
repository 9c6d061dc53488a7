// Rated games end to end: game clients without a display check, pay for and are rewarded from site
// accounts made with `trevonia-server accounts add`, against a real trevonia-server on loopback. The
// balances are read back with `accounts show`.
#include "../server/server_harness.h"
#include "game/board.h"
#include "net/account_text.h"
#include "net/site_account.h"
#include "net_client_harness.h"
#include "outcome/end_of_game.h"
#include "outcome/records.h"
#include "players/new_game_command.h"

#include <QTest>
#include <memory>
#include <vector>

using namespace trevonia;
using namespace trevonia::test;

namespace {

// Bounds the turn loops, so a game that never ends fails the test instead of hanging.
constexpr int TurnLimit = 200;
// The limit in milliseconds poll_until waits for the two seats to agree.
constexpr int PatientMs = 30000;

// Collects results and messages instead of showing them; change_user1 is stored as a warning, so
// told() reports a player sent back to the start window.
struct FakeResults : ResultsUi {
    QList<Outcome> opened;
    QStringList warnings;
    void open_result(const Outcome& o, int) override { opened << o; }
    void warn(const QString& a, const QString& b) override { warnings << a + '\n' + b; }
    void change_user1() override { warnings << QStringLiteral("sent back to the start window"); }
};

// A game client with the end of the game wired as the game window wires it.
struct RatedClient {
    // The seed goes to the NetClient along with the client's folder and the server's base.
    RatedClient(const QString& folder, const QString& base, unsigned seed) : c(folder, base, seed) {}
    SiteAccount& account() { return c.net.account(); }
    // The account window's "Підтвердити" with what the player typed.
    QString enter_account(const QString& login, const QString& password)
    {
        // Returns the server's reply word, compared by the tests against the reply constants.
        return account().confirm(c.g, login, password);
    }
    // The end of the game the turn cycle announced.
    void finish()
    {
        // A fresh EndOfGame over this client's game, store, records, net and fake results, run
        // through Lost().
        EndOfGame end{c.g, c.store, records, c.net, results};
        end.Lost();
    }
    // Every warning from the dialogs and the results window; the tests expect it empty after a
    // clean game.
    QStringList told() const { return c.dialogs.warnings + results.warnings; }

    NetClient c;
    Records records;
    FakeResults results;
};

// The text a dialog shows for a reply word, its lines joined by newlines, in the form the fake
// dialogs store.
QString lines_of(const QString& word)
{
    return account_reply_lines(word).join(QLatin1Char('\n'));
}

} // namespace

// init and cleanup give each test its own server, so accounts and balances never carry over
// between tests.
class RatedPlay : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void a_one_player_rated_game_is_checked_charged_and_awarded();
    void a_two_player_rated_game_charges_each_seat_once();
    void refusals_take_nothing_data();
    void refusals_take_nothing();

private:
    std::unique_ptr<RatedClient> client(unsigned seed, const QString& folder = {});
    void add_account(const QString& login, const QString& password, int points);
    int points(const QString& login) const;

    std::unique_ptr<LiveServer> server_;
};

void RatedPlay::init()
{
    server_ = std::make_unique<LiveServer>();
    QVERIFY(server_->start());
}

void RatedPlay::cleanup()
{
    if (server_) server_->stop();
    server_.reset();
}

// An empty folder gets a new one from the server; passing an earlier client's folder lets a new
// client continue that client's saved game.
std::unique_ptr<RatedClient> RatedPlay::client(unsigned seed, const QString& folder)
{
    return std::make_unique<RatedClient>(folder.isEmpty() ? server_->new_folder() : folder, server_->base(),
                                         seed);
}

// Runs `accounts add` on the server's data; a nonzero exit fails the test with the tool's output.
void RatedPlay::add_account(const QString& login, const QString& password, int amount)
{
    const CliResult r =
        run_accounts(server_->data(), {QStringLiteral("add"), login, password, QString::number(amount)});
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
}

// Reads the number after "points: " (8 characters) up to the line end, e.g. "points: 190" gives
// 190; returns -1 when the line is missing.
int RatedPlay::points(const QString& login) const
{
    const CliResult shown = run_accounts(server_->data(), {QStringLiteral("show"), login});
    const qsizetype at = shown.out.indexOf(QStringLiteral("points: "));
    return at < 0 ? -1 : shown.out.mid(at + 8).section(QLatin1Char('\n'), 0, 0).toInt();
}

void RatedPlay::a_one_player_rated_game_is_checked_charged_and_awarded()
{
    const QString password = QStringLiteral("Сонячний ранок 7");
    add_account(QStringLiteral("ivan"), password, 100);
    auto r = client(71);
    NetClient& c = r->c;
    QVERIFY(c.register_player(QStringLiteral("Іван")));

    // Without the login and password the check asks for them and starts nothing.
    QCOMPARE(new_game_command(c.flow, c.dialogs, c.net, 7), NewGameStart::Kept);
    // The account answers ScoreOk, shown as news rather than a warning.
    QCOMPARE(r->enter_account(QStringLiteral("ivan"), password), reply::ScoreOk);
    QCOMPARE(c.dialogs.news, QStringList{lines_of(reply::ScoreOk)});
    QCOMPARE(new_game_command(c.flow, c.dialogs, c.net, 7), NewGameStart::Started);
    QCOMPARE(c.g.GameType, 7);
    // Starting the game charges nothing yet.
    QCOMPARE(c.g.FeePaid1, 0);
    // Checks take nothing.
    QCOMPARE(points(QStringLiteral("ivan")), 100);

    MovePicker picker(3);
    std::optional<Move> move = picker.pick(c.g);
    QVERIFY(move);
    // The first move pays the fee: 100 points become 90, so a type 7 game costs 10 here.
    c.play(*move);
    QCOMPARE(c.g.FeePaid1, 1);
    QCOMPARE(points(QStringLiteral("ivan")), 90);

    int turns = 1;
    while (!c.ended()) {
        QVERIFY2(++turns <= TurnLimit, "the board never filled");
        move = picker.pick(c.g);
        QVERIFY(move);
        // The seeded picker plays until the game ends, at most TurnLimit turns.
        c.play(*move);
    }
    // One charge for the whole game.
    QCOMPARE(points(QStringLiteral("ivan")), 90);
    const int score = c.g.Score1;
    QVERIFY2(score > 0, "the picker makes lines");
    r->finish();
    QVERIFY2(r->told().isEmpty(), qPrintable(r->told().join('\n')));
    QCOMPARE(r->results.opened.size(), 1);
    QCOMPARE(r->results.opened.first().window, ResultKind::Victory);
    // The blank table gives the first place: 100 points.
    QCOMPARE(r->results.opened.first().award, QStringLiteral("100"));
    // 90 plus the 100 points of the award.
    QCOMPARE(points(QStringLiteral("ivan")), 190);
    // The server's records table must now hold this score.
    const HttpResult table = server_->process().get("/vembo/one/records.dat");
    QVERIFY(table.body.contains(QByteArray::number(score)));

    // The same award again is not credited twice.
    c.net.Send_Account(c.g, QStringLiteral("100"));
    QCOMPARE(points(QStringLiteral("ivan")), 190);
    // The next game starts unpaid.
    QCOMPARE(c.g.FeePaid1, 0);
    qInfo("%d turns, score %d", turns, score);
}

// The first pair of clients is scoped so they are gone before the second pair reopens the same
// folders.
void RatedPlay::a_two_player_rated_game_charges_each_seat_once()
{
    const QString pw1 = QStringLiteral("перший-пароль");
    const QString pw2 = QStringLiteral("другий пароль");
    add_account(QStringLiteral("ostap"), pw1, 100);
    add_account(QStringLiteral("maryana"), pw2, 100);
    const QString folder1 = server_->new_folder(), folder2 = server_->new_folder();
    QString gameCode;
    {
        auto r1 = client(81, folder1), r2 = client(82, folder2);
        NetClient &seat1 = r1->c, &seat2 = r2->c;
        QVERIFY(seat1.register_player(QStringLiteral("Остап")));
        QVERIFY(seat2.register_player(QStringLiteral("Мар’яна")));
        QCOMPARE(r1->enter_account(QStringLiteral("ostap"), pw1), reply::ScoreOk);
        QCOMPARE(r2->enter_account(QStringLiteral("maryana"), pw2), reply::ScoreOk);

        const QString address = QStringLiteral("maryana@example.org");
        // A type 8 game opens the network window; seat 1 invites by mail and the mailed join code
        // begins with its game code.
        QCOMPARE(new_game_command(seat1.flow, seat1.dialogs, seat1.net, 8), NewGameStart::NetworkWindow);
        seat1.net.prepare_invitation();
        seat1.net.invite(address, {});
        seat1.flow.new_game();
        gameCode = seat1.g.PlayerCode;
        const QString code = mailed_join_code(server_->mail(), address);
        QVERIFY2(code.startsWith(gameCode), qPrintable(code));
        QCOMPARE(new_game_command(seat2.flow, seat2.dialogs, seat2.net, 8), NewGameStart::NetworkWindow);
        QCOMPARE(seat2.net.join(code), JoinResult::Joined);
        seat2.flow.new_game();

        const QList<NetClient*> both{&seat1, &seat2};
        // The seats must show the same board and turn before anyone moves.
        QVERIFY2(poll_until(
                     both, [&] { return same_board_and_turn(both); }, PatientMs),
                 qPrintable(disagreement(both)));
        std::vector<MovePicker> pickers{MovePicker(1), MovePicker(2)};
        // Two turns each: each seat pays on its first move only.
        for (int turn = 0; turn < 4; ++turn) {
            play_turn(both, pickers);
            // play_turn's failed checks cannot end this test, so it returns here.
            if (QTest::currentTestFailed()) return;
        }
        QCOMPARE(seat1.g.FeePaid1, 1);
        QCOMPARE(seat2.g.FeePaid2, 1);
        // Each seat paid once: 100 becomes 95, so a type 8 game costs 5 per seat.
        QCOMPARE(points(QStringLiteral("ostap")), 95);
        QCOMPARE(points(QStringLiteral("maryana")), 95);
        QVERIFY2(r1->told().isEmpty() && r2->told().isEmpty(),
                 qPrintable(r1->told().join('\n') + r2->told().join('\n')));
    }

    // Both games are run again: the players sign in, enter their accounts and continue.
    auto r1 = client(83, folder1), r2 = client(84, folder2);
    NetClient &seat1 = r1->c, &seat2 = r2->c;
    // Signing in restores the saved type 8 game in each folder before the accounts are entered
    // again.
    for (RatedClient* r : {r1.get(), r2.get()}) {
        QVERIFY(r->c.sign_in());
        QCOMPARE(r->c.g.GameType, 8);
        r->c.flow.new_game();
    }
    QCOMPARE(r1->enter_account(QStringLiteral("ostap"), pw1), reply::ScoreOk);
    QCOMPARE(r2->enter_account(QStringLiteral("maryana"), pw2), reply::ScoreOk);
    const QList<NetClient*> both{&seat1, &seat2};
    QVERIFY2(poll_until(
                 both, [&] { return same_board_and_turn(both); }, PatientMs),
             qPrintable(disagreement(both)));
    // The paid marks survive the restart, so continuing the game charges nothing more.
    QCOMPARE(seat1.g.FeePaid1, 1);
    QCOMPARE(seat2.g.FeePaid2, 1);

    std::vector<MovePicker> pickers{MovePicker(5), MovePicker(6)};
    int turns = 0;
    while (!all_ended(both)) {
        QVERIFY2(++turns <= TurnLimit, "the board never filled");
        play_turn(both, pickers);
        if (QTest::currentTestFailed()) return;
    }
    // No seat paid twice.
    QCOMPARE(points(QStringLiteral("ostap")), 95);
    QCOMPARE(points(QStringLiteral("maryana")), 95);

    r1->finish();
    r2->finish();
    // Both scores are read from seat 1's board.
    const int s1 = seat1.g.Score1, s2 = seat1.g.Score2;
    // A win gives 10, a tie 5 and a loss 0; e.g. scores 12:9 leave ostap at 105 and maryana at 95.
    const int won1 = s1 > s2 ? 10 : s1 == s2 ? 5 : 0;
    const int won2 = s2 > s1 ? 10 : s1 == s2 ? 5 : 0;
    QCOMPARE(points(QStringLiteral("ostap")), 95 + won1);
    QCOMPARE(points(QStringLiteral("maryana")), 95 + won2);
    QVERIFY2(r1->told().isEmpty() && r2->told().isEmpty(),
             qPrintable(r1->told().join('\n') + r2->told().join('\n')));
    qInfo("%d turns after the restart, scores %d:%d", turns, s1, s2);
}

// One row types a wrong password against 100 points; the other types the right one against only 3
// points.
void RatedPlay::refusals_take_nothing_data()
{
    QTest::addColumn<int>("balance");
    QTest::addColumn<bool>("wrongPassword");
    QTest::addColumn<QString>("word");
    QTest::newRow("wrong password") << 100 << true << reply::PasswordNotCoincide;
    QTest::newRow("too few points") << 3 << false << reply::ScoreBad;
}

void RatedPlay::refusals_take_nothing()
{
    QFETCH(int, balance);
    QFETCH(bool, wrongPassword);
    QFETCH(QString, word);
    const QString password = QStringLiteral("правильний");
    add_account(QStringLiteral("petro"), password, balance);
    auto r = client(91);
    NetClient& c = r->c;
    QVERIFY(c.register_player(QStringLiteral("Петро")));
    const QString typed = wrongPassword ? QStringLiteral("неправильний") : password;

    // The account window tells the answer.
    QCOMPARE(r->enter_account(QStringLiteral("petro"), typed), word);
    QCOMPARE(c.dialogs.warnings, QStringList{lines_of(word)});
    // The new game's check is refused with the same message, and nothing starts.
    const int slotBefore = c.g.GameType;
    // The refusal is shown a second time and the game type stays as it was.
    QCOMPARE(new_game_command(c.flow, c.dialogs, c.net, 7), NewGameStart::Kept);
    QCOMPARE(c.dialogs.warnings, (QStringList{lines_of(word), lines_of(word)}));
    QCOMPARE(c.g.GameType, slotBefore);
    QCOMPARE(points(QStringLiteral("petro")), balance);

    // A game already running: its first click is refused the same way and changes nothing.
    set_starting_values(c.g, 7);
    c.flow.save();
    c.flow.new_game();
    const BoardGrid board = c.g.Board;
    MovePicker picker(4);
    const std::optional<Move> move = picker.pick(c.g);
    QVERIFY(move);
    // The click on the first move's start cell is refused: nothing is selected, no fee is paid and
    // the board is unchanged.
    c.flow.Image1_Click(cell_index(move->fromX, move->fromY));
    QVERIFY(!c.g.Selected);
    QCOMPARE(c.g.FeePaid1, 0);
    QVERIFY(c.g.Board == board);
    // The third warning carries the same refusal text.
    QCOMPARE(c.dialogs.warnings.size(), 3);
    QCOMPARE(c.dialogs.warnings.last(), lines_of(word));
    QCOMPARE(points(QStringLiteral("petro")), balance);
}

// Unlike the HTTP client test, this runs under a full application.
QTEST_MAIN(RatedPlay)
#include "test_rated_play.moc"
