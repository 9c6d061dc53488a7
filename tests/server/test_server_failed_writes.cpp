// Writes the disk refuses: every such request is answered as a failure, no earlier account answer is
// left to be read as the new one, and a state whose records entry or invitation mail could not be
// written is put back, so that the client's retry does the whole of it. The disk is made to refuse by
// lowering the server's file size limit, which holds for root as for anyone.
#include "../support/played_game.h"
#include "server_harness.h"

#include "game/text1251.h"
#include "net/account_text.h"
#include "net/chat_line.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <sys/resource.h>

using namespace trevonia;
using namespace trevonia::test;

namespace {

const QString Password = QStringLiteral("Пароль-1");

// While it lives, the server cannot make a file longer than `bytes`.
class FileSizeLimit {
public:
    FileSizeLimit(qint64 pid, rlim_t bytes) : pid_(pid_t(pid))
    {
        if (::prlimit(pid_, RLIMIT_FSIZE, nullptr, &old_) != 0) return;
        const rlimit lowered{bytes, old_.rlim_max};
        ok_ = ::prlimit(pid_, RLIMIT_FSIZE, &lowered, nullptr) == 0;
    }
    ~FileSizeLimit()
    {
        if (ok_) ::prlimit(pid_, RLIMIT_FSIZE, &old_, nullptr);
    }
    bool ok() const { return ok_; }

private:
    pid_t pid_;
    rlimit old_{};
    bool ok_ = false;
};

QByteArray info_target(const QString& state)
{
    return "/info.php?Code=" + code_escaped(state);
}

QByteArray info_target(const SampleState& sample)
{
    return info_target(state_text(sample));
}

} // namespace

class ServerFailedWrites : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void account_answer_not_written_data();
    void account_answer_not_written();
    void state_and_chat_writes_refused_data();
    void state_and_chat_writes_refused();
    void finished_game_waits_for_its_records();
    void invitation_waits_for_its_mail();

private:
    QTemporaryDir dir_;
    std::unique_ptr<ServerProcess> server_;
};

void ServerFailedWrites::initTestCase()
{
    QVERIFY(dir_.isValid());
    QCOMPARE(run_accounts(dir_.path(),
                          {QStringLiteral("add"), QStringLiteral("ivan"), Password, QStringLiteral("100")})
                 .exitCode,
             0);
    server_ = std::make_unique<ServerProcess>(dir_.path());
    QVERIFY2(server_->start(), server_->log().constData());
}

void ServerFailedWrites::cleanupTestCase()
{
    QVERIFY(server_->stop());
}

void ServerFailedWrites::account_answer_not_written_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("player");
    QTest::newRow("checked") << QStringLiteral("ivan") << Password << reply::ScoreOk
                             << QStringLiteral("WRITE001");
    QTest::newRow("wrong password") << QStringLiteral("ivan") << QStringLiteral("ne-toi")
                                    << reply::PasswordNotCoincide << QStringLiteral("WRITE001");
    // A code of its own: WRITE001 belongs to ivan by now.
    QTest::newRow("no such login") << QStringLiteral("nikhto") << Password << reply::LoginNotExist
                                   << QStringLiteral("WRITE002");
}

void ServerFailedWrites::account_answer_not_written()
{
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(QString, word);
    QFETCH(QString, player);
    const QByteArray target =
        "/vembo/account.php?Code=" +
        code_escaped(build_account_request({8, AccountOp::Check, player, 0, login, password, {}, 0}));
    const QByteArray file = "/vembo/accounts/" + player.toLatin1() + ".account";
    auto answered = [&] { return parse_account_file(from1251(server_->get(file).body)).reply; };

    QCOMPARE(server_->get(target).status, 200);
    QCOMPARE(answered(), word);
    {
        const FileSizeLimit full(server_->pid(), 0);
        QVERIFY(full.ok());
        QCOMPARE(server_->get(target).status, 500);
        // The same word again would look like the answer; nothing is there to read instead.
        const HttpResult left = server_->get(file);
        QCOMPARE(left.status, 404);
        QVERIFY(left.body.startsWith('<'));
    }
    QCOMPARE(server_->get(target).status, 200);
    QCOMPARE(answered(), word);
}

void ServerFailedWrites::state_and_chat_writes_refused_data()
{
    QTest::addColumn<bool>("chat");
    QTest::newRow("state upload") << false;
    QTest::newRow("chat line") << true;
}

void ServerFailedWrites::state_and_chat_writes_refused()
{
    QFETCH(bool, chat);
    SampleState sample;
    sample.gameType = 5;
    sample.gameCode = chat ? QStringLiteral("CHATFAIL") : QStringLiteral("MOVEFAIL");
    sample.chatKey = QStringLiteral("KEY1");
    QCOMPARE(server_->get(info_target(sample)).status, 200);
    const QByteArray file = chat ? "/internet/two/" + sample.gameCode.toLatin1() + "KEY.html"
                                 : "/internet/two/" + sample.gameCode.toLatin1() + ".inf";
    auto line = [&](const QString& text) {
        return "/add_msg.php?Code=" +
               code_escaped(build_chat_line(
                   {5, 1, sample.gameCode, QStringLiteral("KEY"), QStringLiteral("Оля"), text}));
    };
    if (chat) QCOMPARE(server_->get(line(QStringLiteral("перший"))).status, 200);
    const QByteArray before = server_->get(file).body;
    sample.score1 = 12;
    const QByteArray change = chat ? line(QStringLiteral("другий")) : info_target(sample);
    {
        const FileSizeLimit full(server_->pid(), 0);
        QVERIFY(full.ok());
        QCOMPARE(server_->get(change).status, 500);
        QCOMPARE(server_->get(file).body, before);
    }
    QCOMPARE(server_->get(change).status, 200);
    QVERIFY(server_->get(file).body != before);
}

void ServerFailedWrites::finished_game_waits_for_its_records()
{
    auto upload = [&](const QString& state) { return server_->get(info_target(state)).status; };
    // Long names above it make the table outgrow a state file.
    // Nine games that take a place: one that scored nothing takes none.
    for (int i = 1, placed = 0; placed < 9; ++i) {
        QVERIFY(i < 100);
        const QString name = QStringLiteral("Гравець %1 ").arg(i).leftJustified(30, QChar(u'ж'));
        const PlayedGame game =
            play_network_game(4, QStringLiteral("FILL%1").arg(i, 4, 10, QLatin1Char('0')), unsigned(i), name);
        if (game.score1 == 0) continue;
        ++placed;
        for (const QString& state : game.uploads)
            QCOMPARE(upload(state), 200);
    }
    const QString name = QStringLiteral("Рекордсменка");
    const PlayedGame game = play_network_game(4, QStringLiteral("RECORD01"), 2, name);
    QVERIFY(game.score1 > 0);
    for (const QString& state : game.uploads.mid(0, game.uploads.size() - 1))
        QCOMPARE(upload(state), 200);
    const QByteArray running = server_->get("/internet/one/RECORD01.inf").body;
    auto entries = [&] { return from1251(server_->get("/internet/one/records.dat").body).count(name); };
    {
        // Room for the state file (272 bytes), not for the records table.
        const FileSizeLimit tight(server_->pid(), 300);
        QVERIFY(tight.ok());
        QCOMPARE(upload(game.uploads.last()), 500);
        QCOMPARE(server_->get("/internet/one/RECORD01.inf").body, running);
        QCOMPARE(entries(), 0);
    }
    QCOMPARE(upload(game.uploads.last()), 200);
    QCOMPARE(entries(), 1);
    QCOMPARE(upload(game.uploads.last()), 200);
    QCOMPARE(entries(), 1);
}

void ServerFailedWrites::invitation_waits_for_its_mail()
{
    SampleState sample;
    sample.gameType = 5;
    sample.gameState = 2;
    sample.gameCode = QStringLiteral("INVITE01");
    sample.chatKey = QStringLiteral("AB3X");
    sample.invitation = true;
    sample.address2 = QStringLiteral("friend@example.org");
    auto mails = [&] {
        return QDir(dir_.filePath(QStringLiteral("mail/new"))).entryList(QDir::Files).size();
    };
    const qsizetype mailed = mails();
    {
        // Room for the state file, not for the mail.
        const FileSizeLimit tight(server_->pid(), 300);
        QVERIFY(tight.ok());
        QCOMPARE(server_->get(info_target(sample)).status, 500);
        QCOMPARE(server_->get("/internet/two/INVITE01.inf").status, 404);
        QCOMPARE(mails(), mailed);
    }
    QCOMPARE(server_->get(info_target(sample)).status, 200);
    QCOMPARE(mails(), mailed + 1);
    QCOMPARE(server_->get(info_target(sample)).status, 200);
    QCOMPARE(mails(), mailed + 1);
}

QTEST_GUILESS_MAIN(ServerFailedWrites)
#include "test_server_failed_writes.moc"
