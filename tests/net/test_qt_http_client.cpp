// The game's HTTP client against a real trevonia-server on loopback, and against a stub server that
// answers late or never.
#include "../server/server_harness.h"
#include "game/text1251.h"
#include "net/chat_line.h"
#include "net/qt_http_client.h"
#include "net/url_encoding.h"
#include "stub_http_server.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QTimer>

using namespace trevonia;
using namespace trevonia::test;
using namespace std::chrono_literals;

namespace {

// Long enough never to end a wait on a busy machine before the test's own event does.
constexpr auto Patient = 120s;
// The Last-Modified header form of the time write_file stamps on every file, so any reply for a
// file written by write_file must carry exactly this text.
const QString Stamp = QStringLiteral("Tue, 05 Mar 2024 06:07:08 GMT");
const QString ChatGame = QStringLiteral("CH4T0001");
const QString ChatKey = QStringLiteral("K3YZ");

// Every printable character windows-1251 holds, a space among them but not at either end.
QString printable_1251()
{
    QByteArray bytes;
    for (int b = 0x21; b < 0x7F; ++b)
        bytes += char(b);
    bytes += ' ';
    for (int b = 0x80; b < 0x100; ++b)
        if (b != 0x98) bytes += char(b);
    return from1251(bytes);
}

} // namespace

// Shares one trevonia-server and its data folder across all the loopback tests; tests that need
// late, silent or oversized answers use their own StubHttpServer instead.
class QtHttpClientTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void reads_the_games_files_data();
    void reads_the_games_files();
    void a_missing_file_is_a_page();
    void ignore_mode_keeps_only_the_stamp();
    void chat_lines_come_back_as_sent_data();
    void chat_lines_come_back_as_sent();

    void request_carries_the_1251_escapes_data();
    void request_carries_the_1251_escapes();
    void the_server_comes_from_the_environment();
    void a_silent_server_times_out();
    void cancel_ends_the_wait();
    void timers_tick_during_a_wait_but_start_no_request();
    void an_unreachable_server_fails();
    void an_oversized_reply_fails();

private:
    void write_file(const QString& relative, const QByteArray& bytes);
    // Ends with a slash, so the tests pass paths without a leading one.
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/").arg(server_->port()); }

    // The running server's data folder; write_file puts the files the server serves here.
    QTemporaryDir dir_;
    std::unique_ptr<ServerProcess> server_;
};

// Starts the server once for all tests, then writes the state file of a game of type 5 that
// carries ChatGame and ChatKey, so the chat test has a game to post to.
void QtHttpClientTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    server_ = std::make_unique<ServerProcess>(dir_.path());
    QVERIFY2(server_->start(), server_->log().constData());
    SampleState chatGame;
    chatGame.gameType = 5;
    chatGame.gameCode = ChatGame;
    chatGame.chatKey = ChatKey;
    write_file(QStringLiteral("internet/two/") + ChatGame + QStringLiteral(".inf"),
               to1251(state_text(chatGame)));
}

// Any parent folders are created first; the file's modification time is set after writing so the
// server's Last-Modified equals Stamp.
void QtHttpClientTest::write_file(const QString& relative, const QByteArray& bytes)
{
    const QString path = dir_.filePath(relative);
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
    QVERIFY(file.flush()); // or closing would write, and move the time on again
    QVERIFY(file.setFileTime(QDateTime(QDate(2024, 3, 5), QTime(6, 7, 8), QTimeZone::utc()),
                             QFileDevice::FileModificationTime));
}

// Each row's text uses letters outside ASCII that windows-1251 still holds, so the file written as
// 1251 bytes must come back as the same QString.
void QtHttpClientTest::reads_the_games_files_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("text");
    SampleState state;
    state.name1 = QStringLiteral("Ґанна Мар’яна");
    QTest::newRow("state file") << "internet/one/AB12CD34.inf" << state_text(state);
    QTest::newRow("account file") << "vembo/accounts/AB12CD34.account"
                                  << "Їжак*1*15*2*є «так» — ні№";
    QTest::newRow("records table") << "vembo/one/records.dat"
                                   << "Щедрик        120 01.01.2024";
}

// After fetch returns, neither the client nor the guard may still be busy: the call waits for the
// whole reply and releases the guard.
void QtHttpClientTest::reads_the_games_files()
{
    QFETCH(QString, path);
    QFETCH(QString, text);
    write_file(path, to1251(text));
    WaitGuard guard;
    QtHttpClient client(guard, base());
    const FetchReply reply = client.fetch(path, FetchMode::Text);
    QCOMPARE(reply.status, FetchStatus::Done);
    QCOMPARE(reply.httpStatus, 200);
    QCOMPARE(reply.body, text);
    QCOMPARE(reply.lastModified, Stamp);
    QVERIFY(!client.executing());
    QVERIFY(!guard.busy());
}

// A 404 still counts as Done; status tells only whether an HTTP answer arrived, and httpStatus
// carries the answer, here the server's own error page.
void QtHttpClientTest::a_missing_file_is_a_page()
{
    WaitGuard guard;
    QtHttpClient client(guard, base());
    const FetchReply reply = client.fetch(QStringLiteral("internet/one/ZZZZZZZZ.inf"), FetchMode::Text);
    QCOMPARE(reply.status, FetchStatus::Done);
    QCOMPARE(reply.httpStatus, 404);
    QVERIFY2(reply.body.startsWith(QLatin1Char('<')), qPrintable(reply.body));
}

// Ignore mode drops the body but still returns the HTTP status and Last-Modified.
void QtHttpClientTest::ignore_mode_keeps_only_the_stamp()
{
    const QString path = QStringLiteral("internet/three/AB12CD34.inf");
    write_file(path, to1251(QStringLiteral("Привіт")));
    WaitGuard guard;
    QtHttpClient client(guard, base());
    const FetchReply reply = client.fetch(path, FetchMode::Ignore);
    QCOMPARE(reply.status, FetchStatus::Done);
    QCOMPARE(reply.httpStatus, 200);
    QVERIFY(reply.body.isEmpty());
    QCOMPARE(reply.lastModified, Stamp);
}

// The third row puts &, #, + and % and a space into both fields; sent raw they would split or end
// the query.
void QtHttpClientTest::chat_lines_come_back_as_sent_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("text");
    QTest::newRow("«Ґанна»") << "Ґанна"
                             << "ґедзь і Ґанна";
    QTest::newRow("«Мар’яна»") << "Мар’яна"
                               << "п’ять м’ячів";
    QTest::newRow("query characters") << "a&b#c+d%e f"
                                      << "a&b#c+d%e f";
    QTest::newRow("every printable windows-1251 character") << "Тарас" << printable_1251();
}

void QtHttpClientTest::chat_lines_come_back_as_sent()
{
    QFETCH(QString, sender);
    QFETCH(QString, text);
    WaitGuard guard;
    QtHttpClient client(guard, base());
    // The key is cut to its first three characters as the chat line expects; wire_encoded gives
    // nothing for a line it cannot encode, and every row must encode.
    const QString line = build_chat_line({5, 2, ChatGame, ChatKey.left(3), sender, text});
    const std::optional<QString> wire = wire_encoded(line);
    QVERIFY(wire);
    const FetchReply sent = client.fetch(QStringLiteral("add_msg.php?Code=") + *wire, FetchMode::Ignore);
    QCOMPARE(sent.status, FetchStatus::Done);
    QCOMPARE(sent.httpStatus, 200);
    // The post is sent in Ignore mode, so only the stamp and status are checked here.
    QVERIFY(!sent.lastModified.isEmpty());

    // The page is UTF-8 and says so; read as windows-1251 its Cyrillic would not match.
    const FetchReply page =
        client.fetch(QStringLiteral("internet/two/") + chat_page_name(ChatGame, ChatKey), FetchMode::Text);
    QCOMPARE(page.status, FetchStatus::Done);
    // The post's reply and the chat page carry the same Last-Modified, so the reply reports the
    // page the post wrote.
    QCOMPARE(page.lastModified, sent.lastModified);
    // The line as the page shows it: bold sender, colon, then the text, both escaped as the page
    // escapes them.
    const QString shown =
        QStringLiteral("<b>%1:</b> %2</p>").arg(escaped_like_the_page(sender), escaped_like_the_page(text));
    QVERIFY2(page.body.contains(shown), qPrintable(page.body));
}

// exact is false only where QUrl may send an escaped unreserved character as itself, so the
// byte-for-byte comparison is skipped there.
void QtHttpClientTest::request_carries_the_1251_escapes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("exact");
    QTest::newRow("hard names") << "Ґанна*1*Мар’яна a&b#c+d%e f*2*" << true;
    QTest::newRow("Ukrainian letters") << "ҐґЄєІіЇї’ЁёЪъЫыЭэ" << true;
    // QUrl writes an escaped - . _ ~ as the character itself; servers read both as the same byte.
    QTest::newRow("unreserved punctuation") << "Ганна-Марія_2.0~" << false;
}

void QtHttpClientTest::request_carries_the_1251_escapes()
{
    QFETCH(QString, text);
    QFETCH(bool, exact);
    // The stub answers every request at once; the long timeout means only that answer can end the
    // wait.
    StubHttpServer stub;
    QVERIFY(stub.listen());
    stub.onRequest = [&](const QByteArray&) { stub.answer(StubHttpServer::response("OK")); };
    WaitGuard guard;
    QtHttpClient client(guard, stub.base());
    client.set_timeout(Patient);
    const QString wire = *wire_encoded(text);
    QCOMPARE(client.fetch(QStringLiteral("add_msg.php?Code=") + wire, FetchMode::Ignore).status,
             FetchStatus::Done);
    // Exactly one request reached the stub, so the client did not retry or split it.
    QCOMPARE(stub.targets.size(), 1);
    const QByteArray prefix = "/add_msg.php?Code=";
    QVERIFY(stub.targets.first().startsWith(prefix));
    const QByteArray value = stub.targets.first().mid(prefix.size());
    if (exact) QCOMPARE(value, wire.toLatin1());
    // Every byte after the prefix must be a percent escape or an unreserved character, so no raw
    // byte of the text reaches the wire.
    for (char c : value)
        QVERIFY2(QByteArrayView("%-._~").contains(c) || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
                     (c >= 'a' && c <= 'z'),
                 value.constData());
    // Undoing the escapes must give the text's windows-1251 bytes, not its UTF-8.
    QCOMPARE(QByteArray::fromPercentEncoding(value), to1251(text));
}

// Builds the client with no base, so it must take the server from TREVONIA_SERVER; the old value
// is put back right after construction, so the client reads it then.
void QtHttpClientTest::the_server_comes_from_the_environment()
{
    StubHttpServer stub;
    QVERIFY(stub.listen());
    stub.onRequest = [&](const QByteArray&) {
        stub.answer(StubHttpServer::response(to1251(QStringLiteral("Є"))));
    };
    const QByteArray before = qgetenv("TREVONIA_SERVER");
    // No trailing slash here, yet the stub must see exactly one slash before the path.
    qputenv("TREVONIA_SERVER", QStringLiteral("http://127.0.0.1:%1").arg(stub.port()).toLatin1());
    WaitGuard guard;
    QtHttpClient client(guard);
    before.isNull() ? qunsetenv("TREVONIA_SERVER") : qputenv("TREVONIA_SERVER", before);
    client.set_timeout(Patient);
    const FetchReply reply = client.fetch(QStringLiteral("internet/one/records.dat"), FetchMode::Text);
    QCOMPARE(reply.status, FetchStatus::Done);
    QCOMPARE(reply.body, QStringLiteral("Є"));
    QCOMPARE(stub.targets, QList<QByteArray>{"/internet/one/records.dat"});
}

// The stub has no onRequest and never answers, so only the 200 ms timeout ends the wait; the
// request was still sent, so issued() holds.
void QtHttpClientTest::a_silent_server_times_out()
{
    StubHttpServer stub;
    QVERIFY(stub.listen());
    WaitGuard guard;
    QtHttpClient client(guard, stub.base());
    client.set_timeout(200ms);
    const FetchReply reply = client.fetch(QStringLiteral("internet/one/AB12CD34.inf"), FetchMode::Text);
    QCOMPARE(reply.status, FetchStatus::TimedOut);
    QVERIFY(reply.issued());
    QVERIFY(reply.body.isEmpty());
    QVERIFY(!client.executing());
    QVERIFY(!guard.busy());
}

// cancel is called from inside the wait, while the stub is handling the request, so the cancelled
// reply comes back with an empty body.
void QtHttpClientTest::cancel_ends_the_wait()
{
    StubHttpServer stub;
    QVERIFY(stub.listen());
    WaitGuard guard;
    QtHttpClient client(guard, stub.base());
    client.set_timeout(Patient);
    stub.onRequest = [&](const QByteArray&) { client.cancel(); };
    const FetchReply reply = client.fetch(QStringLiteral("internet/one/AB12CD34.inf"), FetchMode::Text);
    QCOMPARE(reply.status, FetchStatus::Cancelled);
    QVERIFY(reply.body.isEmpty());
    QCOMPARE(stub.targets.size(), 1);
    QVERIFY(!client.executing());

    // The client is ready for the next request.
    stub.onRequest = [&](const QByteArray&) {
        stub.answer(StubHttpServer::response(to1251(QStringLiteral("Так"))));
    };
    const FetchReply next = client.fetch(QStringLiteral("internet/one/AB12CD34.inf"), FetchMode::Text);
    QCOMPARE(next.status, FetchStatus::Done);
    QCOMPARE(next.body, QStringLiteral("Так"));
}

// A 10 ms timer fires inside fetch's wait; on each tick both nested fetch calls must be refused
// while the first request is outstanding, and neither may reach the stub.
void QtHttpClientTest::timers_tick_during_a_wait_but_start_no_request()
{
    StubHttpServer stub;
    QVERIFY(stub.listen());
    WaitGuard guard;
    QtHttpClient client(guard, stub.base());
    client.set_timeout(Patient);

    int ticks = 0;
    int refused = 0;
    bool busyEveryTick = true;
    bool answered = false;
    QTimer timer;
    timer.setInterval(10);
    connect(&timer, &QTimer::timeout, this, [&] {
        ++ticks;
        busyEveryTick = busyEveryTick && guard.busy() && client.executing();
        if (!client.fetch(QStringLiteral("none.html"), FetchMode::Text).issued()) ++refused;
        if (!client.fetch_without_cancel(QStringLiteral("none.html"), FetchMode::Ignore).issued()) ++refused;
        // The reply comes only once the window has shown it stays alive.
        if (ticks >= 3 && !answered && !stub.targets.isEmpty()) {
            answered = true;
            stub.answer(StubHttpServer::response(to1251(QStringLiteral("Перший")),
                                                 "Last-Modified: " + Stamp.toLatin1() + "\r\n"));
        }
    });
    timer.start();
    const FetchReply first = client.fetch(QStringLiteral("internet/two/AB12CD34.inf"), FetchMode::Text);
    timer.stop();

    QCOMPARE(first.status, FetchStatus::Done);
    QCOMPARE(first.body, QStringLiteral("Перший"));
    QCOMPARE(first.lastModified, Stamp);
    QVERIFY(ticks >= 3);
    QVERIFY(busyEveryTick);
    // Two refusals per tick, so every nested call was refused.
    QCOMPARE(refused, 2 * ticks);
    QCOMPARE(stub.targets, QList<QByteArray>{"/internet/two/AB12CD34.inf"});
    QVERIFY(!guard.busy());
}

void QtHttpClientTest::an_unreachable_server_fails()
{
    // unused_fixed_port returns 0 when it finds no free port; nothing listens on the one it
    // returns, so the connection is refused.
    const quint16 port = unused_fixed_port();
    QVERIFY(port != 0);
    WaitGuard guard;
    QtHttpClient client(guard, QStringLiteral("http://127.0.0.1:%1/").arg(port));
    // The long timeout makes the refused connection, not a timeout, end the wait; the reply is
    // Failed yet still counts as issued.
    client.set_timeout(Patient);
    const FetchReply reply = client.fetch(QStringLiteral("internet/one/AB12CD34.inf"), FetchMode::Text);
    QCOMPARE(reply.status, FetchStatus::Failed);
    QVERIFY(reply.issued());
    QVERIFY(reply.body.isEmpty());
}

void QtHttpClientTest::an_oversized_reply_fails()
{
    StubHttpServer stub;
    QVERIFY(stub.listen());
    // 5 * 1024 * 1024 = 5,242,880 bytes of 'x'; the client must report Failed and return none of
    // it.
    stub.onRequest = [&](const QByteArray&) {
        stub.answer(StubHttpServer::response(QByteArray(5 * 1024 * 1024, 'x')));
    };
    WaitGuard guard;
    QtHttpClient client(guard, stub.base());
    client.set_timeout(Patient);
    const FetchReply reply = client.fetch(QStringLiteral("internet/one/AB12CD34.inf"), FetchMode::Text);
    QCOMPARE(reply.status, FetchStatus::Failed);
    QVERIFY(reply.body.isEmpty());
}

// Runs on a QCoreApplication event loop with no GUI.
QTEST_GUILESS_MAIN(QtHttpClientTest)
#include "test_qt_http_client.moc"
