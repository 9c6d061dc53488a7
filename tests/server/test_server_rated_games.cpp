// Rating points only for games played: a charge is tied to its game and seat, an award is paid only for
// the verified end of a game the server saw, and only verified games enter the records.
#include "../support/played_game.h"
#include "server_harness.h"

#include "game/text1251.h"
#include "net/account_text.h"
#include "outcome/records_text.h"

#include <QTemporaryDir>
#include <QTest>

using namespace trevonia;
using namespace trevonia::test;

namespace {

// A password with non-Latin letters and a blank, so logins go through the request's escaping with
// more than plain ASCII.
const QString Password = QStringLiteral("Таємний-пароль 7");
const QString OtherPassword = QStringLiteral("maria-2");

struct Login {
    QString name, password;
};
// Both accounts are added in initTestCase() with 1000 points.
const Login Ivan{QStringLiteral("ivan"), Password};
const Login Maria{QStringLiteral("maria"), OtherPassword};

// A state upload is a GET to /info.php with the state text escaped into the Code parameter.
QByteArray info_target(const QString& state)
{
    return "/info.php?Code=" + code_escaped(state);
}

} // namespace

// One server and one account store serve every test function in turn. Points carry over from one
// function to the next, so each function first sets the points it starts from.
class ServerRatedGames : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void a_charge_and_an_award_make_no_points_data();
    void a_charge_and_an_award_make_no_points();
    void a_made_up_finished_game_takes_no_place_data();
    void a_made_up_finished_game_takes_no_place();
    void an_honest_one_player_game_is_awarded_once();
    void an_honest_two_player_game_is_awarded_once_per_seat();

private:
    // Sends one account request, then reads the player's account file back and returns the reply
    // recorded there. game and seat default to no game and seat 0.
    QString reply(int type, AccountOp op, int points, const Login& login, const QString& player,
                  const QString& game = {}, int seat = 0);
    int points_of(const Login& login);
    void set_points(const Login& login, int points);
    void upload(const QString& state);
    // The server's log comes through a pipe: read until the line is there.
    void expect_logged(const QString& text);
    QList<RecordRow> records(int type);

    // Holds the account store the server and the accounts tool share. Its lifetime is the whole
    // test run.
    QTemporaryDir dir_;
    std::unique_ptr<ServerProcess> server_;
};

// Accounts are made with the command-line tool before the server starts, each with 1000 points.
// Each add must exit with 0.
void ServerRatedGames::initTestCase()
{
    QVERIFY(dir_.isValid());
    for (const Login& login : {Ivan, Maria})
        QCOMPARE(run_accounts(dir_.path(),
                              {QStringLiteral("add"), login.name, login.password, QStringLiteral("1000")})
                     .exitCode,
                 0);
    server_ = std::make_unique<ServerProcess>(dir_.path());
    // If the server fails to start, its log so far is the failure message.
    QVERIFY2(server_->start(), server_->log().constData());
}

void ServerRatedGames::cleanupTestCase()
{
    QVERIFY(server_->stop());
}

QString ServerRatedGames::reply(int type, AccountOp op, int points, const Login& login, const QString& player,
                                const QString& game, int seat)
{
    const AccountRequest request{type, op, player, points, login.name, login.password, game, seat};
    const HttpResult sent =
        server_->get("/vembo/account.php?Code=" + code_escaped(build_account_request(request)));
    // The failure becomes text such as "HTTP 404", which can never equal reply::ScoreOk, so the
    // caller's comparison fails and shows the status.
    if (sent.status != 200) return QStringLiteral("HTTP %1").arg(sent.status);
    // The server's answer is read from the player's .account file, not from the request's response
    // body.
    const HttpResult file = server_->get("/vembo/accounts/" + player.toLatin1() + ".account");
    return file.status == 200 ? parse_account_file(from1251(file.body)).reply : QStringLiteral("no file");
}

int ServerRatedGames::points_of(const Login& login)
{
    const CliResult shown = run_accounts(dir_.path(), {QStringLiteral("show"), login.name});
    const qsizetype at = shown.out.indexOf(QStringLiteral("points: "));
    // Reads the number after "points: " (8 characters) up to the end of that line. It gives -1
    // when the line is missing, so a missing account cannot pass as 0 points.
    return at < 0 ? -1 : shown.out.mid(at + 8).section(QLatin1Char('\n'), 0, 0).toInt();
}

void ServerRatedGames::set_points(const Login& login, int points)
{
    // Points are set through the tool, outside the server, and the tool must exit with 0.
    QCOMPARE(run_accounts(dir_.path(), {QStringLiteral("set-points"), login.name, QString::number(points)})
                 .exitCode,
             0);
}

void ServerRatedGames::upload(const QString& state)
{
    // Each state upload must be answered with 200.
    QCOMPARE(server_->get(info_target(state)).status, 200);
}

void ServerRatedGames::expect_logged(const QString& text)
{
    // Re-reads the log until the text appears, for up to 20000 ms, and fails with the text as the
    // message.
    QTRY_VERIFY2_WITH_TIMEOUT(server_->log().contains(text.toUtf8()), qPrintable(text), 20000);
}

QList<RecordRow> ServerRatedGames::records(int type)
{
    const HttpResult r = server_->get('/' + game_type(type).records_path().toLatin1());
    // A records page that does not parse gives an empty list.
    return parse_records_text(from1251(r.body)).value_or(QList<RecordRow>{});
}

void ServerRatedGames::a_charge_and_an_award_make_no_points_data()
{
    QTest::addColumn<QString>("game");
    QTest::addColumn<int>("seat");
    // One row names a game and seat 1, the other names no game and seat 0.
    QTest::newRow("the requests name a game") << QStringLiteral("LOOP0001") << 1;
    QTest::newRow("the requests name no game") << QString() << 0;
}

void ServerRatedGames::a_charge_and_an_award_make_no_points()
{
    QFETCH(QString, game);
    QFETCH(int, seat);
    set_points(Ivan, 1000);
    const QString player = QStringLiteral("LOOP0001");
    // With a game named, only the first charge takes its 5 points (1000 to 995). Without one, each
    // of the 20 charges takes 5, so 20 × 5 = 100 and 900 remain. Awards are never paid in this
    // loop, and the check inside it is that points never rise above 1000.
    for (int round = 0; round < 20; ++round) {
        QCOMPARE(reply(8, AccountOp::Charge, 5, Ivan, player, game, seat), reply::ScoreOk);
        // The award's reply is not checked; only the points that follow count.
        reply(8, AccountOp::Award, 10, Ivan, player, game, seat);
        QVERIFY2(points_of(Ivan) <= 1000,
                 qPrintable(QStringLiteral("round %1: %2").arg(round).arg(points_of(Ivan))));
    }
    // The same game's seat is paid for once; charges that name no game are each paid for.
    QCOMPARE(points_of(Ivan), game.isEmpty() ? 900 : 995);
}

void ServerRatedGames::a_made_up_finished_game_takes_no_place_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("started");
    // One row's first upload is already the end; the other uploads a real start before the end.
    QTest::newRow("the first upload is the end") << QStringLiteral("FAKE0001") << false;
    QTest::newRow("a start, then the end") << QStringLiteral("FAKE0002") << true;
}

void ServerRatedGames::a_made_up_finished_game_takes_no_place()
{
    QFETCH(QString, code);
    QFETCH(bool, started);
    set_points(Maria, 1000);
    // The played game supplies a list of state uploads in order; the last one is its end.
    const PlayedGame game = play_network_game(7, code, 5);
    if (started) upload(game.uploads.first());
    // The 10-point fee leaves Maria at 990.
    QCOMPARE(reply(7, AccountOp::Charge, 10, Maria, code, code, 1), reply::ScoreOk);
    // The real final state is rebuilt with Score1 set to 32000, an end the game's moves do not
    // lead to.
    Slot finished = *parse_state_text(game.uploads.last());
    finished.Score1 = 32000;
    upload(build_state_text(finished));

    // No row of the type-7 records may carry the made-up score.
    for (const RecordRow& row : records(7))
        QVERIFY(row.score != 32000);
    // Ten awards from 100 down to 10, and none may be paid, so the points stay at 1000 − 10 = 990.
    for (int award = 100; award >= 10; award -= 10)
        reply(7, AccountOp::Award, award, Maria, code, code, 1);
    QCOMPARE(points_of(Maria), 990);
    // The server logs the refusal, naming the game code.
    expect_logged(QStringLiteral("game: %1 of type 7 does not follow").arg(code));
}

void ServerRatedGames::an_honest_one_player_game_is_awarded_once()
{
    set_points(Ivan, 1000);
    const QString code = QStringLiteral("SOLO0001");
    const PlayedGame game = play_network_game(7, code, 2, QStringLiteral("Ярина"));
    // With no points, the game takes no place in the records, and then there is no award to test.
    QVERIFY2(game.score1 > 0, "a game without points takes no place");
    // The fee is paid at the first move, after the game's first board went up.
    upload(game.uploads.first());
    // The charge names this game and seat 1, the same as the awards that follow.
    QCOMPARE(reply(7, AccountOp::Charge, 10, Ivan, code, code, 1), reply::ScoreOk);
    // A retried charge takes nothing more.
    QCOMPARE(reply(7, AccountOp::Charge, 10, Ivan, code, code, 1), reply::ScoreOk);
    // Two charges of 10 take only 10: 1000 − 10 = 990.
    QCOMPARE(points_of(Ivan), 990);
    // The rest of the uploads lead to the end, which the server must verify and log.
    for (const QString& state : game.uploads.mid(1))
        upload(state);
    expect_logged(QStringLiteral("game: %1 of type 7 ended, verified").arg(code));

    const QList<RecordRow> table = records(7);
    // The place is the 1-based position of the row with this name and score. A missing row gives
    // indexOf −1, so place 0, which the next check catches.
    const qsizetype place = table.indexOf(RecordRow{QStringLiteral("Ярина"), game.score1}) + 1;
    QVERIFY(place >= 1);
    // The amount due for that place. Only this exact amount is paid.
    const int award = record_award(int(place));
    // Not the place it took; another account; a request that names no game.
    reply(7, AccountOp::Award, award - 10, Ivan, code, code, 1);
    reply(7, AccountOp::Award, award, Maria, code, code, 1);
    reply(7, AccountOp::Award, award, Ivan, code);
    QCOMPARE(points_of(Ivan), 990);
    // The right account, amount, game and seat together are paid once. The same request made again
    // pays nothing.
    QCOMPARE(reply(7, AccountOp::Award, award, Ivan, code, code, 1), reply::ScoreOk);
    QCOMPARE(points_of(Ivan), 990 + award);
    reply(7, AccountOp::Award, award, Ivan, code, code, 1);
    QCOMPARE(points_of(Ivan), 990 + award);
}

void ServerRatedGames::an_honest_two_player_game_is_awarded_once_per_seat()
{
    set_points(Ivan, 1000);
    set_points(Maria, 1000);
    const QString code = QStringLiteral("DUEL0001");
    const PlayedGame game = play_network_game(8, code, 3);
    upload(game.uploads.first());
    // Seat 1 is Ivan and seat 2 is Maria; seats[seat - 1] maps a seat number to its account.
    const Login seats[] = {Ivan, Maria};
    // Each player asks under their own player code; the game's code is the inviter's.
    auto own = [&](const Login& login) {
        return login.name == Ivan.name ? code : QStringLiteral("MARI0002");
    };
    // Each seat pays 5 under its own player code, so both accounts end at 995.
    for (int seat = 1; seat <= 2; ++seat)
        QCOMPARE(reply(8, AccountOp::Charge, 5, seats[seat - 1], own(seats[seat - 1]), code, seat),
                 reply::ScoreOk);
    // Nothing is paid before the end.
    reply(8, AccountOp::Award, 10, Ivan, code, code, 1);
    QCOMPARE(points_of(Ivan), 995);
    for (const QString& state : game.uploads.mid(1))
        upload(state);
    expect_logged(QStringLiteral("game: %1 of type 8 ended, verified").arg(code));

    // scores[seat - 1] is this seat's score and scores[2 - seat] is the other seat's: for seat 1
    // these are indexes 0 and 1, for seat 2 indexes 1 and 0.
    const int scores[] = {game.score1, game.score2};
    for (int seat = 1; seat <= 2; ++seat) {
        const int mine = scores[seat - 1], theirs = scores[2 - seat];
        // A win is due 10, a draw 5 and a loss 0. With scores 12 and 7, seat 1 is due 10 and seat
        // 2 is due 0.
        const int due = mine > theirs ? 10 : mine == theirs ? 5 : 0;
        const Login& payer = seats[seat - 1];
        const Login& other = seats[2 - seat];
        // A seat the account did not pay for, and more than the seat won.
        reply(8, AccountOp::Award, qMax(due, 5), other, own(other), code, seat);
        reply(8, AccountOp::Award, due + 5, payer, own(payer), code, seat);
        QCOMPARE(points_of(payer), 995);
        // A seat that lost makes no paying request, and its points stay at 995.
        if (due > 0) QCOMPARE(reply(8, AccountOp::Award, due, payer, own(payer), code, seat), reply::ScoreOk);
        QCOMPARE(points_of(payer), 995 + due);
        // The same award asked for again pays nothing more.
        reply(8, AccountOp::Award, due, payer, own(payer), code, seat);
        QCOMPARE(points_of(payer), 995 + due);
    }
}

QTEST_GUILESS_MAIN(ServerRatedGames)
#include "test_server_rated_games.moc"
