// Malformed and hostile requests: each gets an HTTP error or is ignored, and no file inside or outside
// the data folder changes.
#include "server_harness.h"

#include "game/text1251.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace trevonia;
using namespace trevonia::test;

namespace {

// Code of the one game every request aims at; its state file must be unchanged after each request.
const QString SafeCode = QStringLiteral("SAFE0001");

// A two-player game (type 5) with a chat key and a Cyrillic name, uploaded in initTestCase.
SampleState safe_game()
{
    SampleState sample;
    sample.gameType = 5;
    sample.gameCode = SafeCode;
    sample.chatKey = QStringLiteral("KEY1");
    sample.name1 = QStringLiteral("Охоронець");
    return sample;
}

// Upload target for an already escaped state.
QByteArray info(const QByteArray& escaped)
{
    return "/info.php?Code=" + escaped;
}
QByteArray state_escaped(const SampleState& sample)
{
    return code_escaped(state_text(sample));
}

} // namespace

class ServerAttacks : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void malformed_requests_change_nothing_data();
    void malformed_requests_change_nothing();
    void paths_outside_the_public_files_data();
    void paths_outside_the_public_files();

private:
    QTemporaryDir dir_;
    // data_ is a folder inside dir_, so snapshots of dir_ also cover files outside the data
    // folder.
    QString data_;
    std::unique_ptr<ServerProcess> server_;
};

void ServerAttacks::initTestCase()
{
    QVERIFY(dir_.isValid());
    data_ = dir_.filePath(QStringLiteral("data"));
    QCOMPARE(run_accounts(data_, {QStringLiteral("add"), QStringLiteral("ivan"), QStringLiteral("pw"),
                                  QStringLiteral("50")})
                 .exitCode,
             0);
    server_ = std::make_unique<ServerProcess>(data_);
    QVERIFY2(server_->start(), server_->log().constData());
    // An existing game and its chat page that the attacks aim at.
    QCOMPARE(server_->get(info(state_escaped(safe_game()))).status, 200);
    // A chat line creates the game's chat page; the page name joins the game code with the first
    // three letters of the chat key, so KEY1 gives SAFE0001KEY.html.
    QCOMPARE(
        server_->get("/add_msg.php?Code=" + code_escaped(QStringLiteral("51SAFE0001KEYP*1*hi*2*"))).status,
        200);
    QCOMPARE(server_->get("/internet/two/SAFE0001KEY.html").status, 200);
}

void ServerAttacks::cleanupTestCase()
{
    QVERIFY(server_->stop());
}

void ServerAttacks::malformed_requests_change_nothing_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<int>("status");

    // The unaltered state text each row starts from; the positions in the rows below index into
    // it.
    const QString good = state_text(safe_game());
    // Takes a fresh copy of the sample, applies one change and escapes the result.
    auto with = [](SampleState sample, auto change) {
        change(sample);
        return state_escaped(sample);
    };
    // 200 characters fall short of a full state.
    QTest::newRow("state too short") << info(code_escaped(good.left(200))) << 400;
    QTest::newRow("state cut before the code") << info(code_escaped(good.left(268))) << 400;
    QTest::newRow("local game type") << info(with(safe_game(), [](SampleState& s) { s.gameType = 3; }))
                                     << 400;
    // The first character of the state is the game type.
    QTest::newRow("type not a digit") << info(code_escaped(QLatin1Char('X') + good.mid(1))) << 400;
    QTest::newRow("board not digits")
        << info(with(safe_game(), [](SampleState& s) { s.board[4] = u'x'; })) << 400;
    // Fields the game could never have written, which a client reading the state back would choke on.
    QTest::newRow("board colour 7") << info(with(safe_game(), [](SampleState& s) { s.board[4] = u'7'; }))
                                    << 400;
    // Index 4 holds whose turn it is; 3 is out of range for two players.
    QTest::newRow("turn of a third player in a two-player game")
        << info(code_escaped(good.left(4) + u'3' + good.mid(5))) << 400;
    // Replaces the 10 characters at index 75 with a date that does not exist.
    QTest::newRow("31 February") << info(code_escaped(good.left(75) + QStringLiteral("31.02.2026") +
                                                      good.mid(85)))
                                 << 400;
    QTest::newRow("invitation whose code does not end in its key")
        << info(code_escaped(good.left(272) + QStringLiteral("ABCDKEY1"))) << 400;
    // Codes and keys that could name a path outside the game folder are refused, as is a code in
    // lower case.
    QTest::newRow("dots in the code")
        << info(with(safe_game(), [](SampleState& s) { s.gameCode = QStringLiteral("../../AB"); })) << 400;
    QTest::newRow("slashes in the code")
        << info(with(safe_game(), [](SampleState& s) { s.gameCode = QStringLiteral("A/../SAF"); })) << 400;
    QTest::newRow("lower-case code") << info(with(safe_game(), [](SampleState& s) {
        s.gameCode = QStringLiteral("safe0001");
    })) << 400;
    QTest::newRow("path after the key")
        << info(with(safe_game(), [](SampleState& s) { s.chatKey = QStringLiteral("K/.."); })) << 400;
    // Ten characters past the full length are refused.
    QTest::newRow("too long") << info(code_escaped(good + QStringLiteral("ABCDEFGHIJ"))) << 400;
    // The right length, 276 characters, but not a state.
    QTest::newRow("web page as a state")
        << info(code_escaped(QStringLiteral("<html><body>").leftJustified(276, u'x'))) << 400;
    // These rows put one raw byte in place of character 110: 0x98 has no character in
    // windows-1251, the others are control bytes or broken escapes.
    QTest::newRow("byte windows-1251 leaves undefined")
        << info(code_escaped(good.left(110)) + "%98" + code_escaped(good.mid(111))) << 400;
    QTest::newRow("line break") << info(code_escaped(good.left(110)) + "%0A" + code_escaped(good.mid(111)))
                                << 400;
    QTest::newRow("NUL byte") << info(code_escaped(good.left(110)) + "%00" + code_escaped(good.mid(111)))
                              << 400;
    QTest::newRow("broken escape") << info(code_escaped(good.left(110)) + "%G0" + code_escaped(good.mid(111)))
                                   << 400;
    // A percent sign with only one hex digit left at the end.
    QTest::newRow("escape cut short") << info(code_escaped(good) + "%4") << 400;
    // The parameter name is case-sensitive: code= is not Code=.
    QTest::newRow("no Code") << QByteArray("/info.php?code=" + code_escaped(good)) << 400;
    QTest::newRow("empty Code") << QByteArray("/info.php?Code=") << 400;
    // Both a long Code and a long request line get 414 rather than 400.
    QTest::newRow("huge Code") << info(QByteArray(5000, 'A')) << 414;
    QTest::newRow("huge request line") << info(QByteArray(20000, 'A')) << 414;

    // A chat line is the game type and seat, then game code, key part, sender, *1*, text and the
    // closing *2*; each row breaks one part.
    auto chat = [](const QString& line) { return "/add_msg.php?Code=" + code_escaped(line); };
    QTest::newRow("chat without end marker") << chat(QStringLiteral("51SAFE0001KEYP*1*hi")) << 400;
    QTest::newRow("chat with dots in the code") << chat(QStringLiteral("51../../..KEYP*1*hi*2*")) << 400;
    QTest::newRow("chat with dots in the key") << chat(QStringLiteral("51SAFE0001../P*1*hi*2*")) << 400;
    QTest::newRow("chat of a one-player game") << chat(QStringLiteral("41SAFE0001KEYP*1*hi*2*")) << 400;
    QTest::newRow("chat from seat 7") << chat(QStringLiteral("57SAFE0001KEYP*1*hi*2*")) << 400;
    // 100 sender letters or 900 text letters exceed the limits and get 413.
    QTest::newRow("chat sender too long")
        << chat(QStringLiteral("51SAFE0001KEY") + QString(100, u'Я') + QStringLiteral("*1*hi*2*")) << 413;
    QTest::newRow("chat text too long")
        << chat(QStringLiteral("51SAFE0001KEYP*1*") + QString(900, u'Ж') + QStringLiteral("*2*")) << 413;
    // Written raw, not through code_escaped, so byte 0x98 arrives as is.
    QTest::newRow("chat byte 0x98") << QByteArray("/add_msg.php?Code=51SAFE0001KEYP*1*%98*2*") << 400;

    // An account request starts with a space, the game type and the operation, then the player
    // code, the points as 000, login, *1*, password and *2*; each row breaks one part.
    auto account = [](const QString& code) { return "/vembo/account.php?Code=" + code_escaped(code); };
    QTest::newRow("account operation 4") << account(QStringLiteral(" 74SAFE0001000ivan*1*pw*2*")) << 400;
    QTest::newRow("account code with dots") << account(QStringLiteral(" 71../../..000ivan*1*pw*2*")) << 400;
    QTest::newRow("account code lower case") << account(QStringLiteral(" 71safe0001000ivan*1*pw*2*")) << 400;
    QTest::newRow("account login with a star")
        << account(QStringLiteral(" 71SAFE0001000iv*an*1*pw*2*")) << 400;
    QTest::newRow("account without end marker") << account(QStringLiteral(" 71SAFE0001000ivan*1*pw")) << 400;
}

void ServerAttacks::malformed_requests_change_nothing()
{
    QFETCH(QByteArray, target);
    QFETCH(int, status);
    // Snapshot of the whole temp folder before the request, compared after it to show no file was
    // made, changed or removed.
    const QMap<QString, QByteArray> before = snapshot(dir_.path());
    const HttpResult r = server_->get(target);
    QCOMPARE(r.status, status);
    // Error bodies are pages starting with <, which the game takes for no reply.
    QVERIFY(r.body.startsWith('<'));
    QCOMPARE(snapshot(dir_.path()), before);
    // The game is still served as it was.
    QCOMPARE(server_->get("/internet/two/SAFE0001.inf").body, to1251(state_text(safe_game())));
}

void ServerAttacks::paths_outside_the_public_files_data()
{
    QTest::addColumn<QByteArray>("path");
    // The database and the Maildir, asked for plainly, through dot segments, with escaped dots or
    // slashes, and from outside the data folder.
    QTest::newRow("database") << QByteArray("/private/accounts.sqlite");
    QTest::newRow("dots") << QByteArray("/../data/private/accounts.sqlite");
    QTest::newRow("dots inside") << QByteArray("/internet/one/../../private/accounts.sqlite");
    QTest::newRow("escaped dots") << QByteArray("/internet/one/%2e%2e/%2e%2e/private/accounts.sqlite");
    QTest::newRow("escaped slash") << QByteArray("/internet%2f..%2f..%2fprivate%2faccounts.sqlite");
    QTest::newRow("account folder dots") << QByteArray("/vembo/accounts/../../private/accounts.sqlite");
    QTest::newRow("mail") << QByteArray("/mail/new/");
    QTest::newRow("system file") << QByteArray("/../../../../../../etc/passwd");
    QTest::newRow("state name with dots") << QByteArray("/internet/two/..%2F..%2Fnone.html");
    // File names are case-sensitive, so the lower-case name is not the game's state.
    QTest::newRow("lower-case name") << QByteArray("/internet/two/safe0001.inf");
    // A temporary-file name; the row passes whether or not such a file exists.
    QTest::newRow("temporary file") << QByteArray("/internet/two/.tmp-ABCDEF");
    QTest::newRow("state under the wrong suffix") << QByteArray("/internet/two/SAFE0001.account");
    QTest::newRow("account file in a game folder") << QByteArray("/internet/two/SAFE0001.account");
}

void ServerAttacks::paths_outside_the_public_files()
{
    QFETCH(QByteArray, path);
    const HttpResult r = server_->get(path);
    // Any error status passes; the body must carry neither an SQLite file header nor a line of
    // /etc/passwd.
    QVERIFY(r.status >= 400);
    QVERIFY(!r.body.contains("SQLite format"));
    QVERIFY(!r.body.contains("root:"));
    // Only 404 bodies are required to be pages.
    if (r.status == 404) QVERIFY(r.body.startsWith('<'));
}

QTEST_GUILESS_MAIN(ServerAttacks)
#include "test_server_attacks.moc"
