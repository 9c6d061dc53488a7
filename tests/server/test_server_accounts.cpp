// Site accounts: the command line, every reply word and the monthly limit. Awards are checked against
// played games in test_server_rated_games.
#include "server_harness.h"

#include "game/text1251.h"
#include "net/account_text.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace trevonia;
using namespace trevonia::test;

namespace {

// Ivan's password mixes Cyrillic letters, spaces, a hyphen and a digit; cleanupTestCase searches
// the server log for it both raw and escaped, and command_line searches the tool's output for it.
const QString Password = QStringLiteral("Таємний-пароль 7");
// Password of the login "poor", which initTestCase creates with 9 points, one short of the 10 a
// check asks for.
const QString PoorPassword = QStringLiteral("bidnyi");
// Player code of ivan; every other login gets its code from player_of.
const QString Player = QStringLiteral("PLAYER01");

// Each login plays under a code of its own: a code belongs to the login that first signed in with it.
QString player_of(const QString& login)
{
    // Worked example: "poor" becomes "POOR0000", "ghost" becomes "GHOST000" and "Марія" becomes
    // "МАРІЯ000"; leftJustified only pads, so a login of eight or more letters is kept whole,
    // upper-cased, with no zeros added.
    return login == QStringLiteral("ivan") ? Player : login.toUpper().leftJustified(8, QLatin1Char('0'));
}

} // namespace

// Qt Test runs the slots in the order declared, and all of them share one data folder and one
// server: reply_words still sees poor at 9 points, and only
// charges_take_points_and_count_the_month changes them afterwards.
class ServerAccounts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void command_line_data();
    void command_line();
    void reply_words_data();
    void reply_words();
    void charges_take_points_and_count_the_month();
    void passwords_are_hashed(); // and, at the end, never logged

private:
    // Sends one account request, then fetches the account file the server wrote for the player
    // code; a failed step comes back in the reply field, so QCOMPARE on the reply shows what went
    // wrong.
    AccountFile request(int type, AccountOp op, int points, const QString& login, const QString& password,
                        const QString& player = {});
    // Points of a login as the accounts tool shows them, or -1 when the output has no points line,
    // as for an unknown login.
    int points_of(const QString& login);

    // Data folder shared by the accounts tool and the server; it is removed with the test object.
    QTemporaryDir dir_;
    std::unique_ptr<ServerProcess> server_;
};

AccountFile ServerAccounts::request(int type, AccountOp op, int points, const QString& login,
                                    const QString& password, const QString& playerCode)
{
    // An explicit player code overrides the one player_of derives from the login.
    const QString player = playerCode.isEmpty() ? player_of(login) : playerCode;
    const QString code = build_account_request({type, op, player, points, login, password, {}, 0});
    const HttpResult sent = server_->get("/vembo/account.php?Code=" + code_escaped(code));
    // A non-200 status becomes a reply such as "HTTP 400", which never equals a reply word.
    if (sent.status != 200) return AccountFile{QStringLiteral("HTTP %1").arg(sent.status), {}, {}};
    // The server answers in a separate file named after the player code, fetched under
    // /vembo/accounts.
    const HttpResult file = server_->get("/vembo/accounts/" + player.toLatin1() + ".account");
    if (file.status != 200) return AccountFile{QStringLiteral("no file"), {}, {}};
    // The file's bytes are windows-1251 and are decoded before parsing.
    return parse_account_file(from1251(file.body));
}

int ServerAccounts::points_of(const QString& login)
{
    const CliResult shown = run_accounts(dir_.path(), {QStringLiteral("show"), login});
    const qsizetype at = shown.out.indexOf(QStringLiteral("points: "));
    // 8 is the length of "points: "; the number runs to the end of that line, and text that is not
    // a number gives 0 from toInt.
    return at < 0 ? -1 : shown.out.mid(at + 8).section(QLatin1Char('\n'), 0, 0).toInt();
}

void ServerAccounts::initTestCase()
{
    QVERIFY(dir_.isValid());
    // Both accounts are made with the tool before the server starts: ivan with 100 points, poor
    // with 9.
    QCOMPARE(run_accounts(dir_.path(),
                          {QStringLiteral("add"), QStringLiteral("ivan"), Password, QStringLiteral("100")})
                 .exitCode,
             0);
    QCOMPARE(run_accounts(dir_.path(),
                          {QStringLiteral("add"), QStringLiteral("poor"), PoorPassword, QStringLiteral("9")})
                 .exitCode,
             0);
    // Sets the limit to three one-player rated games a month, which the loop in
    // charges_take_points_and_count_the_month reaches.
    server_ = std::make_unique<ServerProcess>(
        dir_.path(), QStringList{QStringLiteral("--rated-one-limit"), QStringLiteral("3")});
    QVERIFY2(server_->start(), server_->log().constData());
}

void ServerAccounts::cleanupTestCase()
{
    // The server is stopped first so its log is complete before it is searched.
    QVERIFY(server_->stop());
    // Everything the server logged over all the tests above.
    const QByteArray log = server_->log();
    // Proves the log does record account checks, so finding no passwords below does not merely
    // mean an empty log.
    QVERIFY(log.contains("account: check"));
    for (const QString& secret : {Password, PoorPassword}) {
        QVERIFY2(!log.contains(secret.toUtf8()), qPrintable(secret));
        // The escaped form is what travels in the request query, so it is searched as well.
        QVERIFY(!log.contains(code_escaped(secret)));
    }
}

void ServerAccounts::command_line_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    // Rows run in order against the same folder, so later rows rely on earlier ones: Марія is
    // added with 42 points, shown, set to 7 and shown again. Exit code 1 marks a login that
    // already exists or is missing, 2 a malformed command.
    QTest::newRow("add existing login") << QStringList{QStringLiteral("add"), QStringLiteral("ivan"),
                                                       QStringLiteral("x"), QStringLiteral("5")}
                                        << 1 << QString();
    // A login holding the *1* marker that separates login and password in account requests is
    // refused as malformed.
    QTest::newRow("add with a marker in the login")
        << QStringList{QStringLiteral("add"), QStringLiteral("a*1*b"), QStringLiteral("x"),
                       QStringLiteral("5")}
        << 2 << QString();
    QTest::newRow("add with bad points") << QStringList{QStringLiteral("add"), QStringLiteral("new"),
                                                        QStringLiteral("x"), QStringLiteral("lots")}
                                         << 2 << QString();
    QTest::newRow("add a new login") << QStringList{QStringLiteral("add"), QStringLiteral("Марія"),
                                                    QStringLiteral("pw"), QStringLiteral("42")}
                                     << 0 << QStringLiteral("42");
    QTest::newRow("show") << QStringList{QStringLiteral("show"), QStringLiteral("Марія")} << 0
                          << QStringLiteral("points: 42");
    QTest::newRow("set points") << QStringList{QStringLiteral("set-points"), QStringLiteral("Марія"),
                                               QStringLiteral("7")}
                                << 0 << QStringLiteral("7");
    QTest::newRow("show after set") << QStringList{QStringLiteral("show"), QStringLiteral("Марія")} << 0
                                    << QStringLiteral("points: 7");
    QTest::newRow("show unknown") << QStringList{QStringLiteral("show"), QStringLiteral("nobody")} << 1
                                  << QString();
    QTest::newRow("set points of unknown")
        << QStringList{QStringLiteral("set-points"), QStringLiteral("nobody"), QStringLiteral("1")} << 1
        << QString();
    QTest::newRow("unknown verb") << QStringList{QStringLiteral("remove"), QStringLiteral("ivan")} << 2
                                  << QString();
}

void ServerAccounts::command_line()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    const CliResult result = run_accounts(dir_.path(), args);
    QCOMPARE(result.exitCode, exitCode);
    // An empty expected output skips the text check; the failure message carries both output
    // streams.
    if (!output.isEmpty()) QVERIFY2(result.out.contains(output), qPrintable(result.out + result.err));
    // The tool shows neither the password nor anything derived from it.
    QVERIFY(!result.out.contains(Password) && !result.out.contains(QStringLiteral("argon")));
}

void ServerAccounts::reply_words_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("word");
    // Every row is a check for 0 points; the player code comes from player_of, so the unknown
    // login ghost asks under GHOST000.
    QTest::newRow("enough points") << 8 << QStringLiteral("ivan") << Password << reply::ScoreOk;
    // Type 1 is the check sent from the account window rather than from a game.
    QTest::newRow("check from the account window")
        << 1 << QStringLiteral("ivan") << Password << reply::ScoreOk;
    // poor still has the 9 points from initTestCase, because this slot runs before the charges
    // change them.
    QTest::newRow("under 10 points") << 9 << QStringLiteral("poor") << PoorPassword << reply::ScoreBad;
    QTest::newRow("wrong password") << 8 << QStringLiteral("ivan") << QStringLiteral("guess")
                                    << reply::PasswordNotCoincide;
    // An empty password gets the same reply as a wrong one.
    QTest::newRow("empty password") << 8 << QStringLiteral("ivan") << QString() << reply::PasswordNotCoincide;
    QTest::newRow("unknown login") << 8 << QStringLiteral("ghost") << Password << reply::LoginNotExist;
}

void ServerAccounts::reply_words()
{
    QFETCH(int, type);
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(QString, word);
    const AccountFile file = request(type, AccountOp::Check, 0, login, password);
    QCOMPARE(file.reply, word);
    // The file echoes the login, even an unknown one, but never the password.
    QCOMPARE(file.login, login);
    QCOMPARE(file.password, QString());
}

void ServerAccounts::charges_take_points_and_count_the_month()
{
    // 12 points: enough for one 5-point charge, not for the 10-point charge after it.
    QCOMPARE(run_accounts(dir_.path(),
                          {QStringLiteral("set-points"), QStringLiteral("poor"), QStringLiteral("12")})
                 .exitCode,
             0);
    // Types 8 and 9 take 5 points per seat, type 7 takes 10.
    QCOMPARE(request(8, AccountOp::Charge, 5, QStringLiteral("poor"), PoorPassword).reply, reply::ScoreOk);
    // 12 - 5 = 7.
    QCOMPARE(points_of(QStringLiteral("poor")), 7);
    // 10 is more than the 7 left: refused, and nothing is taken.
    QCOMPARE(request(7, AccountOp::Charge, 10, QStringLiteral("poor"), PoorPassword).reply, reply::ScoreBad);
    QCOMPARE(points_of(QStringLiteral("poor")), 7);
    QCOMPARE(request(9, AccountOp::Charge, 5, QStringLiteral("poor"), PoorPassword).reply, reply::ScoreOk);
    // After the first type 9 charge 2 points remain, under the 5 needed, so the second is refused.
    QCOMPARE(request(9, AccountOp::Charge, 5, QStringLiteral("poor"), PoorPassword).reply, reply::ScoreBad);
    QCOMPARE(points_of(QStringLiteral("poor")), 2);
    // A charge that is not the game's fee is refused and takes nothing.
    QCOMPARE(run_accounts(dir_.path(),
                          {QStringLiteral("set-points"), QStringLiteral("poor"), QStringLiteral("50")})
                 .exitCode,
             0);
    // Neither charge matches the game's fee, a 0-point type 7 and a 5-point type 5, so both get
    // Unknow and the 50 points stay.
    QCOMPARE(request(7, AccountOp::Charge, 0, QStringLiteral("poor"), PoorPassword).reply, reply::Unknow);
    QCOMPARE(request(5, AccountOp::Charge, 5, QStringLiteral("poor"), PoorPassword).reply, reply::Unknow);
    QCOMPARE(points_of(QStringLiteral("poor")), 50);

    // One-player rated games: three a month here; the fourth is refused, by check and by charge.
    for (int game = 0; game < 3; ++game) {
        // Each game is a check then a 10-point charge; the charges go under player code POOR0001,
        // while the checks use POOR0000 from player_of.
        QCOMPARE(request(7, AccountOp::Check, 0, QStringLiteral("poor"), PoorPassword).reply, reply::ScoreOk);
        QCOMPARE(request(7, AccountOp::Charge, 10, QStringLiteral("poor"), PoorPassword,
                         QStringLiteral("POOR0001"))
                     .reply,
                 reply::ScoreOk);
    }
    // 50 - 3 × 10 = 20.
    QCOMPARE(points_of(QStringLiteral("poor")), 20);
    // The fourth game is refused by the limit of three even though the 20 points left would still
    // cover the fee.
    QCOMPARE(request(7, AccountOp::Check, 0, QStringLiteral("poor"), PoorPassword).reply,
             reply::LimitRepletion);
    QCOMPARE(request(7, AccountOp::Charge, 10, QStringLiteral("poor"), PoorPassword).reply,
             reply::LimitRepletion);
    QCOMPARE(points_of(QStringLiteral("poor")), 20);
    // The limit is only for one-player rated games.
    QCOMPARE(request(8, AccountOp::Check, 0, QStringLiteral("poor"), PoorPassword).reply, reply::ScoreOk);
    // The tool's show output carries the month's count of games, here 3.
    QVERIFY(run_accounts(dir_.path(), {QStringLiteral("show"), QStringLiteral("poor")})
                .out.contains(QStringLiteral(": 3")));
}

void ServerAccounts::passwords_are_hashed()
{
    // A check runs first, so the server has handled ivan's password before its files are read.
    QCOMPARE(request(8, AccountOp::Check, 0, QStringLiteral("ivan"), Password).reply, reply::ScoreOk);
    QByteArray database;
    // Every file in the private folder is read and joined, whatever the database file is named.
    for (const QString& name : QDir(dir_.filePath(QStringLiteral("private"))).entryList(QDir::Files)) {
        QFile file(dir_.filePath(QStringLiteral("private/") + name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        database += file.readAll();
    }
    // Stored passwords are argon2id hashes in the usual encoded form starting with $argon2id$.
    QVERIFY(database.contains("$argon2id$"));
    QVERIFY(!database.contains(Password.toUtf8()));
    QVERIFY(!database.contains(PoorPassword.toUtf8()));
}

QTEST_GUILESS_MAIN(ServerAccounts)
#include "test_server_accounts.moc"
