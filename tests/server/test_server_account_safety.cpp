// What the public account file and the account requests must not give away: no secret in the file, no
// way into another player's file, no fast password guessing, no queue a flood can fill.
#include "server_harness.h"

#include "game/text1251.h"
#include "net/account_text.h"

#include <QTemporaryDir>
#include <QTest>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace trevonia;
using namespace trevonia::test;

namespace {

// Every account in initTestCase is created with this password; its letters lie outside Latin-1, so
// a request only matches when the whole path through windows-1251 and percent-encoding is right.
const QString Password = QStringLiteral("Мій пароль 1");
// What an older server put into the public file in place of the password.
const QString OldToken = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
// Each test signs in with logins of its own, so failure counts kept per login by one test do not
// slow down another; only ivan and mallory are shared, and never with wrong guesses beyond the few
// the first tests make.
const QStringList Logins = {QStringLiteral("ivan"),   QStringLiteral("mallory"), QStringLiteral("olena"),
                            QStringLiteral("petro"),  QStringLiteral("guess1"),  QStringLiteral("guess2"),
                            QStringLiteral("guess3"), QStringLiteral("flood"),   QStringLiteral("honest")};

// A check, charge or award of a two-player rated game that names no game.
AccountRequest ask(AccountOp op, const QString& player, int points, const QString& login,
                   const QString& password)
{
    // The fields left unset keep their defaults from AccountRequest, which is how the request
    // names no game.
    AccountRequest request;
    request.gameType = 8;
    request.operation = op;
    request.playerCode = player;
    request.points = points;
    request.login = login;
    request.password = password;
    return request;
}

QByteArray account_target(const AccountRequest& request)
{
    // The account text is percent-encoded the way the game encodes it, so the server's own
    // decoding is part of what is tested.
    return "/vembo/account.php?Code=" + code_escaped(build_account_request(request));
}

QByteArray request_bytes(const QByteArray& target, const QString& address)
{
    // Every test connection comes from loopback, so the X-Real-IP header is how the tests pose as
    // different client addresses; the back-off steps rely on the server counting per this address.
    // "Connection: close" makes the server close after one answer, which read_status waits for.
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Real-IP: " + address.toLatin1() +
           "\r\nConnection: close\r\n\r\n";
}

// Writes OldToken straight into the private database for one login; true only when the open, the
// update and exactly one changed row all succeed, so a misspelt login fails the setup instead of
// passing silently.
bool set_old_token(const QString& dataDir, const QString& login)
{
    sqlite3* db = nullptr;
    const QByteArray path = (dataDir + QStringLiteral("/private/accounts.sqlite")).toUtf8();
    bool ok = sqlite3_open(path.constData(), &db) == SQLITE_OK;
    const QByteArray sql =
        QStringLiteral("UPDATE accounts SET token = '%1' WHERE login = '%2'").arg(OldToken, login).toUtf8();
    // The && skips the update when the open failed; the handle is closed either way.
    ok = ok && sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK &&
         sqlite3_changes(db) == 1;
    sqlite3_close(db);
    return ok;
}

// A blocking TCP connection to the server on loopback; -1 when the socket or the connect fails,
// the socket then closed.
int connect_loopback(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // With a 120-second receive timeout, recv returns -1 instead of blocking forever, so
    // read_status ends even if the server never answers or never closes.
    timeval timeout{120, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
    ::close(fd);
    return -1;
}

// The status of the answer on a connection the server closes after it.
int read_status(int fd)
{
    // Reads until the peer closes (0) or an error or timeout (negative), so this only returns once
    // the server is done with the connection.
    QByteArray response;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        response.append(buffer, n);
    }
    // For "HTTP/1.1 503 Service Unavailable", the nine bytes of "HTTP/1.1 " are skipped and "503"
    // is read; nothing received or another first line gives 0.
    return response.startsWith("HTTP/1.1 ") ? response.mid(9, 3).toInt() : 0;
}

} // namespace

// One server process serves every test in turn; tests use their own player codes, and later tests
// reuse logins only where earlier failures cannot reach the back-off.
class ServerAccountSafety : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void file_holds_no_secret_data();
    void file_holds_no_secret();
    void old_token_spends_nothing();
    void bound_code_keeps_its_file_data();
    void bound_code_keeps_its_file();
    void owner_still_hears_of_a_mistyped_password();
    void operator_frees_a_code();
    void wrong_passwords_back_off();
    void flood_is_refused_at_once();

private:
    // The request from `address`, its HTTP status and the account file after it.
    struct Sent {
        // 0 when no response arrived at all.
        int status = 0;
        // The public file after the request; empty when it could not be fetched.
        QByteArray file;
        AccountFile parsed() const { return parse_account_file(from1251(file)); }
    };
    Sent send(const AccountRequest& request, const QString& address = QStringLiteral("127.0.0.1"));
    QByteArray file_of(const QString& player) const;
    int points_of(const QString& login);

    QTemporaryDir dir_;
    std::unique_ptr<ServerProcess> server_;
};

// One request on its own connection, read as a response with a body, then a separate GET of the
// public file for the request's player code, so the file reflects the state after the request was
// handled.
ServerAccountSafety::Sent ServerAccountSafety::send(const AccountRequest& request, const QString& address)
{
    const Exchange exchange =
        http_exchange(server_->port(), request_bytes(account_target(request), address), {true});
    Sent sent;
    sent.status = exchange.responses.isEmpty() ? 0 : exchange.responses.first().status;
    sent.file = file_of(request.playerCode);
    return sent;
}

// Any status but 200, such as for a code that never got a file, gives an empty array, so
// comparisons with an earlier file also catch a file that appeared or vanished.
QByteArray ServerAccountSafety::file_of(const QString& player) const
{
    const HttpResult file = server_->get("/vembo/accounts/" + player.toLatin1() + ".account");
    return file.status == 200 ? file.body : QByteArray();
}

int ServerAccountSafety::points_of(const QString& login)
{
    // Parses the "points: " line of the CLI output: the text after its eight characters up to the
    // line end; -1 when the line is missing.
    const CliResult shown = run_accounts(dir_.path(), {QStringLiteral("show"), login});
    const qsizetype at = shown.out.indexOf(QStringLiteral("points: "));
    return at < 0 ? -1 : shown.out.mid(at + 8).section(QLatin1Char('\n'), 0, 0).toInt();
}

void ServerAccountSafety::initTestCase()
{
    // Accounts are added before the server starts, and the old token is planted while the database
    // is not yet in use by it.
    QVERIFY(dir_.isValid());
    for (const QString& login : Logins)
        QCOMPARE(run_accounts(dir_.path(), {QStringLiteral("add"), login, Password, QStringLiteral("100")})
                     .exitCode,
                 0);
    QVERIFY(set_old_token(dir_.path(), QStringLiteral("ivan")));
    // A back-off longer than any test takes: nothing here depends on how fast the machine is.
    server_ = std::make_unique<ServerProcess>(
        dir_.path(), QStringList{QStringLiteral("--password-backoff"), QStringLiteral("60")});
    // On failure the server's stderr is shown as the message.
    QVERIFY2(server_->start(), server_->log().constData());
}

void ServerAccountSafety::cleanupTestCase()
{
    // Fails when the server did not end by itself with exit code 0, so a crash during the tests
    // still shows up here.
    QVERIFY(server_->stop());
}

void ServerAccountSafety::file_holds_no_secret_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("word");
    // An empty word in a row means any non-empty reply is accepted.
    QTest::newRow("check") << int(AccountOp::Check) << 0 << Password << reply::ScoreOk;
    // Whatever a charge without a named game is answered.
    QTest::newRow("charge") << int(AccountOp::Charge) << 5 << Password << QString();
    QTest::newRow("wrong password") << int(AccountOp::Check) << 0 << QStringLiteral("ne toi")
                                    << reply::PasswordNotCoincide;
}

void ServerAccountSafety::file_holds_no_secret()
{
    QFETCH(int, op);
    QFETCH(int, points);
    QFETCH(QString, password);
    QFETCH(QString, word);
    const Sent sent =
        send(ask(AccountOp(op), QStringLiteral("IVAN0001"), points, QStringLiteral("ivan"), password));
    QCOMPARE(sent.status, 200);
    // The reply is read back from the public file, not from the HTTP body.
    const QString answered = sent.parsed().reply;
    QVERIFY(!answered.isEmpty());
    if (!word.isEmpty()) QCOMPARE(answered, word);
    // Login, markers and the word: nothing else, so nothing in it opens the account.
    QCOMPARE(sent.file, to1251(QStringLiteral("ivan*1**2*") + answered + QStringLiteral("*3*")));
}

void ServerAccountSafety::old_token_spends_nothing()
{
    // Neither the check nor the charge with the planted token may change ivan's points.
    const int before = points_of(QStringLiteral("ivan"));
    for (AccountOp op : {AccountOp::Check, AccountOp::Charge}) {
        const Sent sent = send(ask(op, QStringLiteral("IVAN0001"), op == AccountOp::Charge ? 5 : 0,
                                   QStringLiteral("ivan"), OldToken));
        QCOMPARE(sent.parsed().reply, reply::PasswordNotCoincide);
    }
    QCOMPARE(points_of(QStringLiteral("ivan")), before);
}

void ServerAccountSafety::bound_code_keeps_its_file_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::newRow("another account's check")
        << int(AccountOp::Check) << 0 << QStringLiteral("mallory") << Password;
    QTest::newRow("another account's charge")
        << int(AccountOp::Charge) << 5 << QStringLiteral("mallory") << Password;
    QTest::newRow("another account's award")
        << int(AccountOp::Award) << 10 << QStringLiteral("mallory") << Password;
    QTest::newRow("another login, wrong password")
        << int(AccountOp::Check) << 0 << QStringLiteral("mallory") << QStringLiteral("x");
    QTest::newRow("a login that does not exist")
        << int(AccountOp::Check) << 0 << QStringLiteral("nobody") << Password;
}

void ServerAccountSafety::bound_code_keeps_its_file()
{
    QFETCH(int, op);
    QFETCH(int, points);
    QFETCH(QString, login);
    QFETCH(QString, password);
    // Every data row reuses this code: the first row binds it, later rows sign in as ivan again
    // and still get ScoreOk because ivan already owns it.
    const QString victim = QStringLiteral("VICTIM01");
    // The first sign-in binds the code to ivan.
    const Sent first = send(ask(AccountOp::Check, victim, 0, QStringLiteral("ivan"), Password));
    QCOMPARE(first.parsed().reply, reply::ScoreOk);
    const int ivanPoints = points_of(QStringLiteral("ivan"));
    const int otherPoints = points_of(login);

    // A stranger must get an HTTP error, the file must stay exactly as ivan's sign-in left it, and
    // neither account's points may move.
    const Sent stranger = send(ask(AccountOp(op), victim, points, login, password));
    QVERIFY2(stranger.status >= 400, qPrintable(QString::number(stranger.status)));
    QCOMPARE(stranger.file, first.file);
    QCOMPARE(points_of(QStringLiteral("ivan")), ivanPoints);
    QCOMPARE(points_of(login), otherPoints);
}

void ServerAccountSafety::owner_still_hears_of_a_mistyped_password()
{
    const QString code = QStringLiteral("OWNER001");
    QCOMPARE(send(ask(AccountOp::Check, code, 0, QStringLiteral("ivan"), Password)).parsed().reply,
             reply::ScoreOk);
    // The password lacks its last two characters; from the owner of the code this is still
    // answered with 200 and a file naming ivan, unlike a stranger's request.
    const Sent typo =
        send(ask(AccountOp::Check, code, 0, QStringLiteral("ivan"), QStringLiteral("Мій пароль")));
    QCOMPARE(typo.status, 200);
    QCOMPARE(typo.parsed().login, QStringLiteral("ivan"));
    QCOMPARE(typo.parsed().reply, reply::PasswordNotCoincide);
    // One mistake does not lock the owner out: the right password works straight after.
    QCOMPARE(send(ask(AccountOp::Check, code, 0, QStringLiteral("ivan"), Password)).parsed().reply,
             reply::ScoreOk);
}

void ServerAccountSafety::operator_frees_a_code()
{
    const QString code = QStringLiteral("UNBIND01");
    // Binds the code to ivan, then shows mallory is refused until the operator unbinds it.
    QCOMPARE(send(ask(AccountOp::Check, code, 0, QStringLiteral("ivan"), Password)).status, 200);
    QCOMPARE(send(ask(AccountOp::Check, code, 0, QStringLiteral("mallory"), Password)).status, 403);
    QCOMPARE(run_accounts(dir_.path(), {QStringLiteral("unbind"), code}).exitCode, 0);
    const Sent next = send(ask(AccountOp::Check, code, 0, QStringLiteral("mallory"), Password));
    QCOMPARE(next.status, 200);
    QCOMPARE(next.parsed().login, QStringLiteral("mallory"));
    QCOMPARE(next.parsed().reply, reply::ScoreOk);
    // After unbinding, the code belongs to mallory, so ivan is now the stranger.
    QCOMPARE(send(ask(AccountOp::Check, code, 0, QStringLiteral("ivan"), Password)).status, 403);
    // Unbinding a code that was never bound fails with exit code 1.
    QCOMPARE(run_accounts(dir_.path(), {QStringLiteral("unbind"), QStringLiteral("NOBODY01")}).exitCode, 1);
}

void ServerAccountSafety::wrong_passwords_back_off()
{
    const QString guesser = QStringLiteral("192.0.2.1");
    const QString elsewhere = QStringLiteral("198.51.100.2");
    const QString wrong = QStringLiteral("guess");
    struct Step {
        QString address;
        QString login;
        QString password;
        int times;
        int status;
        QString word;
    };
    // The steps run in order and their failures add up: the guesser address collects 5 wrong for
    // olena plus 15 over guess1 to guess3, twenty in all.
    const QList<Step> steps = {
        // Five wrong passwords for one login: the sixth try is not checked, even with the right one.
        {guesser, QStringLiteral("olena"), wrong, 5, 200, reply::PasswordNotCoincide},
        {guesser, QStringLiteral("olena"), Password, 1, 429, reply::Unknow},
        // Nor from another address: the login is what is being guessed.
        {elsewhere, QStringLiteral("olena"), Password, 1, 429, reply::Unknow},
        // Another login from another address is served as ever.
        {elsewhere, QStringLiteral("petro"), Password, 1, 200, reply::ScoreOk},
        // Twenty wrong from one address, spread over logins: that address waits for every login.
        {guesser, QStringLiteral("guess1"), wrong, 5, 200, reply::PasswordNotCoincide},
        {guesser, QStringLiteral("guess2"), wrong, 5, 200, reply::PasswordNotCoincide},
        {guesser, QStringLiteral("guess3"), wrong, 5, 200, reply::PasswordNotCoincide},
        {guesser, QStringLiteral("petro"), Password, 1, 429, reply::Unknow},
        {elsewhere, QStringLiteral("petro"), Password, 1, 200, reply::ScoreOk},
    };
    for (const Step& step : steps) {
        // One code per login, padded with '0' to eight characters: "olena" gives "OLENA000",
        // "guess1" gives "GUESS100".
        const QString code = step.login.toUpper().leftJustified(8, QLatin1Char('0'));
        for (int i = 0; i < step.times; ++i) {
            const Sent sent = send(ask(AccountOp::Check, code, 0, step.login, step.password), step.address);
            const QString where =
                step.login + QLatin1Char(' ') + step.address + QLatin1Char(' ') + QString::number(i);
            QVERIFY2(sent.status == step.status,
                     qPrintable(where + QStringLiteral(": ") + QString::number(sent.status)));
            QVERIFY2(sent.parsed().reply == step.word,
                     qPrintable(where + QStringLiteral(": ") + sent.parsed().reply));
            // Even a refused (429) request leaves a file naming the login it was for.
            QCOMPARE(sent.parsed().login, step.login);
        }
    }
}

void ServerAccountSafety::flood_is_refused_at_once()
{
    // Every flood request asks for a full password check, from one address, all at once.
    const QByteArray flood = request_bytes(account_target(ask(AccountOp::Check, QStringLiteral("FLOOD001"), 0,
                                                              QStringLiteral("flood"), Password)),
                                           QStringLiteral("203.0.113.9"));
    // All connections are opened first and then all requests sent back to back, so the server
    // receives the whole flood at about the same time.
    constexpr int Floods = 48;
    QList<int> sockets;
    for (int i = 0; i < Floods; ++i) {
        const int fd = connect_loopback(server_->port());
        QVERIFY(fd >= 0);
        sockets.append(fd);
    }
    // MSG_NOSIGNAL turns a connection the server already closed into an error return instead of a
    // SIGPIPE that would end the test process.
    for (int fd : sockets)
        QCOMPARE(::send(fd, flood.constData(), size_t(flood.size()), MSG_NOSIGNAL), ssize_t(flood.size()));

    // An honest check from elsewhere, sent while the flood is being worked on, is answered in full.
    const Sent honest =
        send(ask(AccountOp::Check, QStringLiteral("HONEST01"), 0, QStringLiteral("honest"), Password),
             QStringLiteral("198.51.100.77"));
    QCOMPARE(honest.status, 200);
    QCOMPARE(honest.parsed().reply, reply::ScoreOk);

    // Each read blocks until the server closes that connection, up to the 120-second timeout, and
    // a timeout with nothing read counts as status 0, which fails the check.
    int refused = 0;
    for (int fd : sockets) {
        const int status = read_status(fd);
        ::close(fd);
        QVERIFY2(status == 200 || status == 503, qPrintable(QString::number(status)));
        refused += status == 503;
    }
    // Some of the flood must be refused with 503 and some served, so the queue has a limit and
    // still works.
    QVERIFY2(refused > 0, "the whole flood was queued");
    QVERIFY(refused < Floods);
    // The file of the flood's code holds the reply of a check that was served.
    QCOMPARE(from1251(file_of(QStringLiteral("FLOOD001"))), QStringLiteral("flood*1**2*Score Ok*3*"));
}

QTEST_GUILESS_MAIN(ServerAccountSafety)
#include "test_server_account_safety.moc"
