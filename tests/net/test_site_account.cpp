// The site account of the rated games against a scripted server: the request each operation sends, the
// account file read after it, the message of every reply word, the failures that must not pass for an
// answer, and the charges of a seat's first click.
#include "net_fixture.h"

#include "game/settings.h"
#include "net/account_text.h"
#include "net/url_encoding.h"

#include <QTest>

using namespace trevonia;

namespace {

// The account file read back after every account request; the path checks below compare fetched
// paths against it.
const QString AccountFilePath = QStringLiteral("vembo/accounts/FRIEND22.account");
const QString Login = QStringLiteral("taras");
// The password holds a Cyrillic letter, an asterisk and a space, so the request can only carry it
// through wire encoding.
const QString Password = QStringLiteral("сон*це 7");

QString account_path(const QString& code)
{
    // The result of wire_encoded is dereferenced without a check, so every code the tests build
    // must be encodable.
    return QStringLiteral("vembo/account.php?Code=") + *wire_encoded(code);
}

// The check of a type, as the account sends it for this fixture's player.
QString check_code(int type)
{
    // For type 7 this gives " 71FRIEND22000", then the login, "*1*", the password and "*2*". The
    // digit after the type is 1 for a check, where the charge and award rows use 2, and the three
    // digits after the player code are the points, 000 for a check.
    return QStringLiteral(" %1").arg(type) + QStringLiteral("1FRIEND22000") + Login + QStringLiteral("*1*") +
           Password + QStringLiteral("*2*");
}

QString file_with(const QString& word)
{
    // The field between *1* and *2* stays empty, so these files never carry a password, only the
    // login and the reply word.
    return Login + QStringLiteral("*1**2*") + word + QStringLiteral("*3*");
}

QString message(const QStringList& lines)
{
    // An empty list maps to a null QString, so a word that has no message lines compares equal to
    // an empty text column.
    return lines.isEmpty() ? QString() : lines.join(u'\n');
}

class AccountFixture : public NetFixture {
public:
    // Every fixture starts with the login and password known; the tests that need them missing
    // overwrite them after construction.
    explicit AccountFixture(int type, int seat = 1) : NetFixture(type, seat)
    {
        account().AccountLogin = Login;
        account().AccountPassword = Password;
    }
    SiteAccount& account() { return net.account(); }
    // What the player was shown, warnings and news alike.
    QStringList shown() const { return dialogs.warnings + dialogs.news; }
    // The Code values of the account requests sent.
    QStringList account_codes() const
    {
        QStringList out;
        for (const auto& r : http.requests)
            if (r.path.startsWith(QStringLiteral("vembo/account.php"))) out << code_value(r.path);
        return out;
    }
    // True once the account file is among the fetched paths.
    bool file_read() const { return paths().contains(AccountFilePath); }
};

// Counts each request the account makes to open its window, without showing one.
class Entry : public AccountEntry {
public:
    void open_account_window() override { ++opened; }
    int opened = 0;
};

} // namespace

class SiteAccountTest : public QObject {
    Q_OBJECT
private slots:
    // The host named in the expected messages is the one in this variable; cleanup unsets it so it
    // cannot reach later tests.
    void init() { qputenv("TREVONIA_SERVER", "http://rated.example.org:8470/"); }
    void cleanup() { qunsetenv("TREVONIA_SERVER"); }

    void every_reply_word_has_its_message_data();
    void every_reply_word_has_its_message();
    void a_charge_and_an_award_name_the_game_and_seat_data();
    void a_charge_and_an_award_name_the_game_and_seat();
    void a_failed_request_is_never_answered_by_the_file_data();
    void a_failed_request_is_never_answered_by_the_file();
    void an_unreadable_answer_is_no_answer_data();
    void an_unreadable_answer_is_no_answer();
    void without_a_password_the_account_window_is_asked_for_data();
    void without_a_password_the_account_window_is_asked_for();
    void the_first_click_of_a_seat_pays_once_data();
    void the_first_click_of_a_seat_pays_once();
    void a_refused_charge_leaves_the_click_without_effect();
    void the_servers_copy_does_not_take_back_a_paid_fee();
};

void SiteAccountTest::every_reply_word_has_its_message_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("byRead"); // Read_Account shows it too (the account window shows them all)
    const QString host = QStringLiteral("rated.example.org");
    const QString cannot =
        QStringLiteral("Неможливо перевірити дані акаунту на сайті ") + host +
        QStringLiteral(".\nПеревірте з'єднання з Інтернет і спробуйте ввести дані ще раз...");
    const QString noLogin =
        QStringLiteral("Гра у режимі vembo-гра! неможлива. Користувача з вказаним Логіном в базі даних "
                       "користувачів сайту ") +
        host +
        QStringLiteral(
            " не знайдено.\nПеревірте Логін і введіть його ще раз або перевірте реєстрацію на сайті ") +
        host + QStringLiteral("...");
    // Score Ok has a message, but byRead is false: a successful check shows the player nothing.
    QTest::newRow("Score Ok") << QStringLiteral("Score Ok")
                              << QStringLiteral("Дані Вашого акаунту на сайті ") + host +
                                     QStringLiteral(
                                         " повністю відповідають вимогам для гри у режимі vembo-гра!\n"
                                         "Бажаємо приємної гри...")
                              << false;
    QTest::newRow("Score Bad") << QStringLiteral("Score Bad")
                               << QStringLiteral(
                                      "Гра у режимі vembo-гра! неможлива. Не вистачає рейтингових балів на "
                                      "сайті ") +
                                      host +
                                      QStringLiteral(
                                          " для продовження гри.\nПоповніть свій рахунок і спробуйте ще "
                                          "раз...")
                               << true;
    QTest::newRow("Limit Repletion")
        << QStringLiteral("Limit Repletion")
        << QStringLiteral(
               "Гра у режимі vembo-гра! (один гравець) неможлива. Вичерпано ліміт ігор в даному режимі за "
               "поточний місяць.\nСпробуйте зіграти в даному режимі в наступному місяці...")
        << true;
    QTest::newRow("Password Not Coincide")
        << QStringLiteral("Password Not Coincide")
        << QStringLiteral(
               "Гра у режимі vembo-гра! неможлива. Не співпадають паролі акаунту.\nПеревірте пароль і "
               "введіть його ще раз...")
        << true;
    // Login Not Exist and Does Not Exist share the same message.
    QTest::newRow("Login Not Exist") << QStringLiteral("Login Not Exist") << noLogin << true;
    QTest::newRow("Does Not Exist") << QStringLiteral("Does Not Exist") << noLogin << true;
    QTest::newRow("Unknow") << QStringLiteral("Unknow") << cannot << true;
    // The file answers, but with no word: the preset stands, and nothing was learnt.
    QTest::newRow("Not Enter") << QStringLiteral("Not Enter") << cannot << true;
    // A word missing from the table gives no lines and no dialog, and the check still fails
    // because only Score Ok passes.
    QTest::newRow("a word of no table") << QStringLiteral("Maybe") << QString() << false;
}

void SiteAccountTest::every_reply_word_has_its_message()
{
    QFETCH(QString, word);
    QFETCH(QString, text);
    QFETCH(bool, byRead);
    // The table is checked on its own first, then through a full check round against the scripted
    // server.
    QCOMPARE(message(account_reply_lines(word)), text);

    AccountFixture f(7);
    f.http.reply_text(account_path(check_code(7)), QString());
    // For Not Enter the file gets an empty word, since that word is what the account reports when
    // no word could be read.
    f.http.reply_text(AccountFilePath, file_with(word == reply::NotEnter ? QString() : word));
    // check_account returns true only when the file's word is Score Ok.
    QCOMPARE(f.net.check_account(f.g, 7), word == reply::ScoreOk);
    QCOMPARE(f.account().AccountReply, word);
    QCOMPARE(f.shown(), byRead ? QStringList{text} : QStringList{});
    // Exactly two fetches happen, in this order: the request, then the account file.
    QCOMPARE(f.paths(), (QStringList{account_path(check_code(7)), AccountFilePath}));
    // The request travels as the game meant it, and the file is read as text after it.
    QCOMPARE(f.account_codes(), QStringList{check_code(7)});
    // This literal prefix is checked apart from check_code, so a change to that helper cannot hide
    // a change in what goes on the wire.
    QVERIFY(f.account_codes().first().startsWith(QStringLiteral(" 71FRIEND22000")));
}

// Charge rows go through charge_fee and award rows through Send_Account, and both must send the
// same code. In the three-player row only the InviterCode part of the longer game code is expected
// on the wire. The last row shows that an all-zero game code drops both the game code and the seat
// from the request.
void SiteAccountTest::a_charge_and_an_award_name_the_game_and_seat_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("seat");
    QTest::addColumn<QString>("gameCode");
    QTest::addColumn<bool>("award");
    QTest::addColumn<QString>("points");
    QTest::addColumn<QString>("code");
    const QString credentials = Login + QStringLiteral("*1*") + Password + QStringLiteral("*2*");
    QTest::newRow("one player, the first move")
        << 7 << 1 << FriendCode << false << QStringLiteral("010")
        << QStringLiteral(" 72FRIEND22010") + credentials + FriendCode + '1';
    QTest::newRow("two players, seat 2's first move")
        << 8 << 2 << InviterCode << false << QStringLiteral("005")
        << QStringLiteral(" 82FRIEND22005") + credentials + InviterCode + '2';
    QTest::newRow("three players, a seat 3 draw")
        << 9 << 3 << InviterCode + GameKey << true << QStringLiteral("005")
        << QStringLiteral(" 93FRIEND22005") + credentials + InviterCode + '3';
    QTest::newRow("one player, place 3") << 7 << 1 << FriendCode << true << QStringLiteral("080")
                                         << QStringLiteral(" 73FRIEND22080") + credentials + FriendCode + '1';
    // A game the server never saw is not named.
    QTest::newRow("no game yet") << 8 << 2 << QStringLiteral("00000000") << false << QStringLiteral("005")
                                 << QStringLiteral(" 82FRIEND22005") + credentials;
}

void SiteAccountTest::a_charge_and_an_award_name_the_game_and_seat()
{
    QFETCH(int, type);
    QFETCH(int, seat);
    QFETCH(QString, gameCode);
    QFETCH(bool, award);
    QFETCH(QString, points);
    QFETCH(QString, code);
    AccountFixture f(type, seat);
    f.g.GameCode = gameCode;
    f.http.reply_text(account_path(code), QString());
    f.http.reply_text(AccountFilePath, file_with(reply::ScoreOk));
    // Presetting Score Bad lets the award branch show that no reply is read back to overwrite it.
    f.account().AccountReply = QStringLiteral("Score Bad");

    if (award) {
        f.net.Send_Account(f.g, points);
        // Nothing is read back and nothing shown; the reply word stays.
        QCOMPARE(f.paths(), QStringList{account_path(code)});
        QCOMPARE(f.account().AccountReply, QStringLiteral("Score Bad"));
    } else {
        // The charge passes because the file read after the request says Score Ok.
        QVERIFY(f.net.charge_fee(f.g, points));
        QCOMPARE(f.paths(), (QStringList{account_path(code), AccountFilePath}));
    }
    QCOMPARE(f.account_codes(), QStringList{code});
    // Neither path shows a dialog, even when it succeeds.
    QCOMPARE(f.shown(), QStringList{});
}

// Each row is a failure: a transport status with no HTTP code, or Done with an HTTP error status.
void SiteAccountTest::a_failed_request_is_never_answered_by_the_file_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("httpStatus");
    QTest::newRow("no connection") << int(FetchStatus::Failed) << 0;
    QTest::newRow("time-out") << int(FetchStatus::TimedOut) << 0;
    QTest::newRow("cancelled") << int(FetchStatus::Cancelled) << 0;
    QTest::newRow("server busy") << int(FetchStatus::Done) << 503;
    QTest::newRow("too many tries") << int(FetchStatus::Done) << 429;
    QTest::newRow("refused") << int(FetchStatus::Done) << 403;
    QTest::newRow("answer not written") << int(FetchStatus::Done) << 500;
    QTest::newRow("bad request") << int(FetchStatus::Done) << 400;
}

void SiteAccountTest::a_failed_request_is_never_answered_by_the_file()
{
    QFETCH(int, status);
    QFETCH(int, httpStatus);
    AccountFixture f(7);
    f.g.GameCode = FriendCode;
    const QString request = account_path(QStringLiteral(" 72FRIEND22010") + Login + QStringLiteral("*1*") +
                                         Password + QStringLiteral("*2*") + FriendCode + '1');
    // The request's reply carries the row's status and HTTP code, and its other members are left
    // empty.
    f.http.replies.insert(request, FetchReply{FetchStatus(status), httpStatus, {}, {}});
    // An earlier operation's answer is still on the server.
    f.http.reply_text(AccountFilePath, file_with(reply::ScoreOk));

    // The charge must fail even though the old file still says Score Ok.
    QVERIFY(!f.net.charge_fee(f.g, QStringLiteral("010")));

    // After the failure the account file is never fetched.
    QCOMPARE(f.paths(), QStringList{request});
    // The reply word falls back to Not Enter, and its message is the single warning shown.
    QCOMPARE(f.account().AccountReply, reply::NotEnter);
    QCOMPARE(f.dialogs.warnings, QStringList{message(account_reply_lines(reply::NotEnter))});
}

void SiteAccountTest::an_unreadable_answer_is_no_answer_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("file");
    QTest::newRow("no file") << false << QString();
    QTest::newRow("empty") << true << QString();
    QTest::newRow("a page") << true << QStringLiteral("<html><body>404</body></html>");
    // A bare word without the separators is expected not to count as an answer.
    QTest::newRow("garbage") << true << QStringLiteral("Score Ok");
    // The separators are all there, but the word between *2* and *3* is empty.
    QTest::newRow("no reply word") << true << QStringLiteral("taras*1**2**3*");
}

void SiteAccountTest::an_unreadable_answer_is_no_answer()
{
    QFETCH(bool, present);
    QFETCH(QString, file);
    AccountFixture f(8, 2);
    f.http.reply_text(account_path(check_code(8)), QString());
    if (present) f.http.reply_text(AccountFilePath, file);

    // A file fetched after an empty request reply must still give a readable word, or the check
    // fails.
    QVERIFY(!f.net.check_account(f.g, 8));

    QCOMPARE(f.account().AccountReply, reply::NotEnter);
    QCOMPARE(f.dialogs.warnings, QStringList{message(account_reply_lines(reply::NotEnter))});
    // What the player typed is kept for the next try.
    QCOMPARE(f.account().AccountLogin, Login);
    QCOMPARE(f.account().AccountPassword, Password);
}

void SiteAccountTest::without_a_password_the_account_window_is_asked_for_data()
{
    QTest::addColumn<QString>("login"); // in memory
    QTest::addColumn<QString>("file");  // empty: none on the server
    QTest::addColumn<QString>("learnt");
    QTest::newRow("nothing known, no file") << QString() << QString() << QString();
    QTest::newRow("nothing known, a page") << QString() << QStringLiteral("<html>404</html>") << QString();
    // With no login in memory, the login can be learnt from the file's first field.
    QTest::newRow("the file names the login") << QString() << file_with(reply::ScoreOk) << Login;
    // A server that still puts a token where the password was: the client never takes a secret from a
    // public file.
    QTest::newRow("the file carries a token")
        << QString() << QStringLiteral("taras*1*c0ffee*2*Score Ok*3*") << Login;
    // A login already in memory is kept and not replaced by the file's one.
    QTest::newRow("the login known, the password not")
        << QStringLiteral("ivan") << file_with(reply::ScoreOk) << QStringLiteral("ivan");
}

void SiteAccountTest::without_a_password_the_account_window_is_asked_for()
{
    QFETCH(QString, login);
    QFETCH(QString, file);
    QFETCH(QString, learnt);
    AccountFixture f(7);
    Entry entry;
    // The account calls this Entry when it needs the window; it lives on the stack for the whole
    // test.
    f.account().set_entry(&entry);
    f.account().AccountLogin = login;
    f.account().AccountPassword.clear();
    // An empty file column registers no reply at all for the account file.
    if (!file.isEmpty()) f.http.reply_text(AccountFilePath, file);

    QVERIFY(!f.net.check_account(f.g, 7));

    // The window is asked for exactly once per failed check.
    QCOMPARE(entry.opened, 1);
    // No request goes out, and an old word in the file does not count.
    QVERIFY(f.account_codes().isEmpty());
    QCOMPARE(f.account().AccountReply, reply::NotEnter);
    // The file is still consulted for the login, since learnt differs from login in the rows where
    // the file names one.
    QCOMPARE(f.account().AccountLogin, learnt);
    QVERIFY(f.account().AccountPassword.isEmpty());
    QCOMPARE(f.shown(), QStringList{});

    // An award without the password has nobody to go to.
    f.http.requests.clear();
    // Even a large award sends nothing when no password is known.
    f.net.Send_Account(f.g, QStringLiteral("100"));
    QVERIFY(f.http.requests.isEmpty());
}

// paidBefore is the seat's saved fee flag, and an empty points column means no charge request is
// expected. Type 4 is an Internet game, not a rated one, so it never pays.
void SiteAccountTest::the_first_click_of_a_seat_pays_once_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("seat");
    QTest::addColumn<int>("turn");
    QTest::addColumn<int>("paidBefore"); // the seat's flag when the game was saved
    QTest::addColumn<QString>("points"); // empty: no charge asked
    QTest::newRow("one player") << 7 << 1 << 1 << 0 << QStringLiteral("010");
    QTest::newRow("one player, paid in an earlier run") << 7 << 1 << 1 << 1 << QString();
    QTest::newRow("two players, seat 2") << 8 << 2 << 2 << 0 << QStringLiteral("005");
    QTest::newRow("two players, seat 1 paid") << 8 << 1 << 1 << 1 << QString();
    QTest::newRow("three players, seat 3") << 9 << 3 << 3 << 0 << QStringLiteral("005");
    // Another seat's turn: the click is ignored before any charge.
    QTest::newRow("three players, not this seat's turn") << 9 << 3 << 1 << 0 << QString();
    QTest::newRow("Internet game: free") << 4 << 1 << 1 << 0 << QString();
}

void SiteAccountTest::the_first_click_of_a_seat_pays_once()
{
    QFETCH(int, type);
    QFETCH(int, seat);
    QFETCH(int, turn);
    QFETCH(int, paidBefore);
    QFETCH(QString, points);
    AccountFixture f(type, seat);
    // CurrentPlayer set to turn decides whether the clicks belong to the seat whose turn it is.
    Slot s = server_state(type);
    s.CurrentPlayer = turn;
    s.BoardText = s.TurnBoardText = board({"RBG..."});
    (seat == 3 ? s.FeePaid3 : seat == 2 ? s.FeePaid2 : s.FeePaid1) = paidBefore;
    f.save_local(s, seat);
    f.g.Board = board_from({"RBG..."});
    // For the row of two players, seat 2, this is " 82FRIEND22005", the credentials, the first
    // eight characters of the game code, then "2".
    const QString code = QStringLiteral(" %1").arg(type) + QStringLiteral("2FRIEND22") + points + Login +
                         QStringLiteral("*1*") + Password + QStringLiteral("*2*") + s.GameCode.left(8) +
                         QString::number(seat);
    // A charge reply is only registered for rows that expect a charge request.
    if (!points.isEmpty()) f.http.reply_text(account_path(code), QString());
    f.http.reply_text(AccountFilePath, file_with(reply::ScoreOk));

    // Two clicks that select and let go of the seat's balloon, then one more.
    const int own = cell_index(seat, 1);
    f.flow.Image1_Click(own);
    f.flow.Image1_Click(own);
    // The third click selects the balloon again, but account_codes must still hold at most one
    // code: the fee is paid only once.
    f.flow.Image1_Click(own);

    QCOMPARE(f.account_codes(), points.isEmpty() ? QStringList{} : QStringList{code});
    // Without a charge the flag stays as saved; with one it must become 1.
    const int paid = points.isEmpty() ? paidBefore : 1;
    const int flag = seat == 3 ? f.g.FeePaid3 : seat == 2 ? f.g.FeePaid2 : f.g.FeePaid1;
    // The flag is only checked for rated types.
    if (game_type(type).rated) QCOMPARE(flag, paid);
    // Paid is paid: the flag is in the slot before the move is made.
    if (!points.isEmpty()) {
        const Slot saved = f.saved();
        QCOMPARE(seat == 3 ? saved.FeePaid3 : seat == 2 ? saved.FeePaid2 : saved.FeePaid1, 1);
    }
    QCOMPARE(f.shown(), QStringList{});
    // After select, release and select, the balloon is selected only when it is the seat's turn.
    QCOMPARE(f.g.Selected, turn == seat);
}

void SiteAccountTest::a_refused_charge_leaves_the_click_without_effect()
{
    // Score Bad in the file refuses the charge for this one-player rated game.
    AccountFixture f(7);
    Slot s = server_state(7);
    s.BoardText = s.TurnBoardText = board({"R....."});
    f.save_local(s, 1);
    f.g.Board = board_from({"R....."});
    const QString code = QStringLiteral(" 72FRIEND22010") + Login + QStringLiteral("*1*") + Password +
                         QStringLiteral("*2*") + FriendCode + '1';
    f.http.reply_text(account_path(code), QString());
    f.http.reply_text(AccountFilePath, file_with(reply::ScoreBad));

    f.flow.Image1_Click(cell_index(1, 1));

    // The refusal shows its message as the one warning, and the click has no effect: nothing is
    // selected and no sound plays.
    QCOMPARE(f.dialogs.warnings, QStringList{message(account_reply_lines(reply::ScoreBad))});
    QVERIFY(!f.g.Selected);
    QVERIFY(f.view.sounds.isEmpty());
    // The fee flag stays 0 both in memory and in the saved slot.
    QCOMPARE(f.g.FeePaid1, 0);
    QCOMPARE(f.saved().FeePaid1, 0);

    // The next click asks again.
    f.flow.Image1_Click(cell_index(1, 1));
    // Because the flag was never set, the second click sends the same charge request again.
    QCOMPARE(f.account_codes(), (QStringList{code, code}));
}

void SiteAccountTest::the_servers_copy_does_not_take_back_a_paid_fee()
{
    AccountFixture f(7);
    Slot local = server_state(7);
    local.FeePaid1 = 1;
    f.save_local(local, 1);
    // The server's copy is of the turn before the paid click.
    Slot server = server_state(7);
    // The server's copy has the fee unpaid and a different score, so the test can tell which
    // fields are taken from it.
    server.FeePaid1 = 0;
    server.Score1 = 12;
    f.reply_state(server);

    QVERIFY(f.net.Read_Game_Internet(f.g));

    // The score comes from the server, but the locally paid fee flag survives the read.
    QCOMPARE(f.g.Score1, 12);
    QCOMPARE(f.g.FeePaid1, 1);
}

QTEST_GUILESS_MAIN(SiteAccountTest)
#include "test_site_account.moc"
