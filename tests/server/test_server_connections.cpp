// The server's connections, over loopback against a real trevonia-server process: requests pipelined
// and cut into pieces, answers in order across an upload, HEAD, keep-alive and closing, methods other
// than GET, requests refused before they end, and the idle time of a kept-alive connection.
#include "server_harness.h"

#include "game/text1251.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace trevonia;
using namespace trevonia::test;

namespace {

QByteArray request(const QByteArray& method, const QByteArray& target, const QByteArray& headers = {})
{
    return method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n";
}

// Put on the last request of a stream, so the server closes the connection after answering it and
// the exchange has a definite end.
const QByteArray Close = "Connection: close\r\n";

} // namespace

// All slots share one server process and one temporary directory for the whole run, so each test
// row works on its own game code and leaves files the later rows must not depend on.
class ServerConnections : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void pipelined_requests_are_answered_in_order_data();
    void pipelined_requests_are_answered_in_order();
    void keep_alive_and_close_data();
    void keep_alive_and_close();
    void only_get_and_head_are_served_data();
    void only_get_and_head_are_served();
    void broken_requests_end_the_connection_data();
    void broken_requests_end_the_connection();
    void conditional_gets_are_answered_304_data();
    void conditional_gets_are_answered_304();
    void only_idle_connections_are_dropped();

private:
    // Holds the server's files; it is removed together with the test object, after cleanupTestCase
    // has stopped the server.
    QTemporaryDir dir_;
    std::unique_ptr<ServerProcess> server_;
};

void ServerConnections::initTestCase()
{
    QVERIFY(dir_.isValid());
    server_ = std::make_unique<ServerProcess>(dir_.path());
    // On a failed start, the server's log becomes the failure message.
    QVERIFY2(server_->start(), server_->log().constData());
}

void ServerConnections::cleanupTestCase()
{
    QVERIFY(server_->stop());
}

void ServerConnections::pipelined_requests_are_answered_in_order_data()
{
    QTest::addColumn<int>("piece");
    QTest::addColumn<QString>("code");
    // Piece 0 sends the whole stream at once; other values cut it into pieces of that many bytes.
    // Each row has its own game code because the server, and the files it stores, outlive the row.
    QTest::newRow("all at once") << 0 << QStringLiteral("PIPE0000");
    QTest::newRow("byte by byte") << 1 << QStringLiteral("PIPE0001");
    QTest::newRow("in pieces of 7") << 7 << QStringLiteral("PIPE0007");
    QTest::newRow("in pieces of 500") << 500 << QStringLiteral("PIPE0500");
}

void ServerConnections::pipelined_requests_are_answered_in_order()
{
    QFETCH(int, piece);
    QFETCH(QString, code);
    // Two different states of the same game, so the test can tell whether a GET saw the file
    // before or after the upload.
    const QString before = state_text(two_player_game(code, 10));
    const QString after = state_text(two_player_game(code, 20));
    // Stores the first state on a separate connection, so the file exists before the pipelined
    // stream starts.
    QCOMPARE(server_->get("/info.php?Code=" + code_escaped(before)).status, 200);
    const QByteArray file = "/internet/two/" + code.toLatin1() + ".inf";

    // The file as it was, an upload, the file as the upload left it, then requests that follow the
    // upload on the same connection before its answer is ready.
    const QByteArray bytes = request("GET", file) + request("GET", "/info.php?Code=" + code_escaped(after)) +
                             request("GET", file) + request("HEAD", file) + request("GET", "/none.html") +
                             request("GET", "/internet/two/ZZZZZZZZ.inf", Close);
    // One flag per expected answer. The only false flag sits at the position of the HEAD request.
    const Exchange exchange =
        http_exchange(server_->port(), bytes, {true, true, true, false, true, true}, piece);
    QCOMPARE(exchange.responses.size(), 6);
    const QList<HttpResult>& r = exchange.responses;
    const QList<int> statuses = {r[0].status, r[1].status, r[2].status,
                                 r[3].status, r[4].status, r[5].status};
    // The last answer is 404 because ZZZZZZZZ was never uploaded. Its request is also the one
    // carrying Connection: close.
    QCOMPARE(statuses, (QList<int>{200, 200, 200, 200, 200, 404}));
    QCOMPARE(r[0].body, to1251(before));
    QCOMPARE(r[1].body, QByteArray("OK"));
    // The third answer already shows the new state. So the upload answered in r[1] took effect
    // before the GET queued behind it on the same connection was served.
    QCOMPARE(r[2].body, to1251(after));
    QVERIFY(r[2].header("Last-Modified").endsWith(" GMT"));
    // HEAD: the headers of the GET, no body.
    QCOMPARE(r[3].header("Content-Length"), QByteArray::number(to1251(after).size()));
    QCOMPARE(r[3].header("Last-Modified"), r[2].header("Last-Modified"));
    QVERIFY(r[3].body.isEmpty());
    QVERIFY(r[4].body.startsWith('<'));
    QVERIFY(r[5].body.startsWith('<'));
    // Each answer but the last says keep-alive; the last, answering the request with Connection:
    // close, says close.
    for (qsizetype i = 0; i < r.size(); ++i) {
        QVERIFY(r[i].header("Date").endsWith(" GMT"));
        QCOMPARE(r[i].header("Connection"),
                 i + 1 < r.size() ? QByteArray("keep-alive") : QByteArray("close"));
    }
    QVERIFY(exchange.closed);
}

void ServerConnections::keep_alive_and_close_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<bool>("keptOpen");
    // HTTP/1.1 stays open by default and HTTP/1.0 closes by default. A Connection header overrides
    // either one.
    QTest::newRow("HTTP/1.1") << request("GET", "/none.html") << true;
    QTest::newRow("HTTP/1.1, close") << request("GET", "/none.html", Close) << false;
    QTest::newRow("HTTP/1.0") << QByteArray("GET /none.html HTTP/1.0\r\n\r\n") << false;
    QTest::newRow("HTTP/1.0, keep-alive")
        << QByteArray("GET /none.html HTTP/1.0\r\nConnection: keep-alive\r\n\r\n") << true;
}

void ServerConnections::keep_alive_and_close()
{
    QFETCH(QByteArray, first);
    QFETCH(bool, keptOpen);
    // A second request behind the first is answered only on a connection that stays open.
    const QByteArray bytes = first + request("GET", "/internet/one/records.dat", Close);
    const Exchange exchange =
        http_exchange(server_->port(), bytes, keptOpen ? QList<bool>{true, true} : QList<bool>{true});
    QCOMPARE(exchange.responses.size(), keptOpen ? 2 : 1);
    QCOMPARE(exchange.responses[0].status, 200);
    QCOMPARE(exchange.responses[0].header("Connection"),
             keptOpen ? QByteArray("keep-alive") : QByteArray("close"));
    // The records file starts with ">*<", which tells its answer apart from the HTML page of the
    // first request.
    if (keptOpen) QVERIFY(exchange.responses[1].body.startsWith(">*<"));
    QVERIFY(exchange.closed);
}

void ServerConnections::only_get_and_head_are_served_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::newRow("POST") << QByteArray("POST");
    QTest::newRow("PUT") << QByteArray("PUT");
    QTest::newRow("DELETE") << QByteArray("DELETE");
    QTest::newRow("OPTIONS") << QByteArray("OPTIONS");
}

void ServerConnections::only_get_and_head_are_served()
{
    QFETCH(QByteArray, method);
    // The directory before the request; comparing it at the end proves the refused upload wrote
    // nothing.
    const QMap<QString, QByteArray> before = snapshot(dir_.path());
    // An upload under another method changes nothing; the connection goes on.
    const QByteArray upload = upload_target(two_player_game(QStringLiteral("METHOD01"), 5));
    const QByteArray bytes =
        request(method, upload, "Content-Length: 4\r\n") + "body" + request("GET", "/none.html", Close);
    const Exchange exchange = http_exchange(server_->port(), bytes, {true, true});
    QCOMPARE(exchange.responses.size(), 2);
    QCOMPARE(exchange.responses[0].status, 405);
    QVERIFY(exchange.responses[0].body.startsWith('<'));
    QCOMPARE(exchange.responses[1].status, 200);
    QCOMPARE(snapshot(dir_.path()), before);
}

void ServerConnections::broken_requests_end_the_connection_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<int>>("statuses");
    // Used only by the "good, then bad" row: its first copy is answered, and the copy after the
    // broken request never is.
    const QByteArray good = request("GET", "/none.html");
    // The request line has no HTTP version.
    QTest::newRow("bad request line") << QByteArray("GET /none.html\r\n\r\n") << QList<int>{400};
    QTest::newRow("HTTP/2") << QByteArray("GET /none.html HTTP/2.0\r\n\r\n") << QList<int>{505};
    QTest::newRow("header too long") << request("GET", "/none.html", "X: " + QByteArray(10000, 'x') + "\r\n")
                                     << QList<int>{431};
    // 200 short, distinct headers, X-0 to X-199. Only their number is too large, not any single
    // line.
    QByteArray many;
    for (int i = 0; i < 200; ++i)
        many += "X-" + QByteArray::number(i) + ": x\r\n";
    QTest::newRow("too many headers") << request("GET", "/none.html", many) << QList<int>{431};
    QTest::newRow("request line too long")
        << request("GET", "/info.php?Code=" + QByteArray(20000, 'A')) << QList<int>{414};
    // No line end at all, so the refusal must come from the length alone, before any end of line
    // is seen.
    QTest::newRow("request line without end")
        << QByteArray("GET /" + QByteArray(20000, 'A')) << QList<int>{414};
    // A chunked body is refused even when it is just the empty final chunk.
    QTest::newRow("chunked body") << request("GET", "/none.html", "Transfer-Encoding: chunked\r\n") +
                                         "0\r\n\r\n"
                                  << QList<int>{400};
    // Only the size is declared and no body follows, so the refusal must come from the header, not
    // from reading 100000 bytes.
    QTest::newRow("body too large") << request("GET", "/none.html", "Content-Length: 100000\r\n")
                                    << QList<int>{413};
    QTest::newRow("good, then bad") << good + "BAD\r\n\r\n" + good << QList<int>{200, 400};
    // request() already adds one Host, so this row sends two of them.
    QTest::newRow("Host twice") << request("GET", "/none.html", "Host: 127.0.0.2\r\n") << QList<int>{400};
    QTest::newRow("no Host") << QByteArray("GET /none.html HTTP/1.1\r\n\r\n") << QList<int>{400};
    QTest::newRow("bare CR in a header") << request("GET", "/none.html", "X: a\rb\r\n") << QList<int>{400};
    // The length argument makes QByteArray keep the bytes after the embedded NUL, which the const
    // char* constructor would stop at.
    QTest::newRow("NUL in a header") << request("GET", "/none.html", QByteArray("X: a\0b\r\n", 9))
                                     << QList<int>{400};
}

void ServerConnections::broken_requests_end_the_connection()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<int>, statuses);
    // Expects one answer per listed status, each with a body.
    const Exchange exchange = http_exchange(server_->port(), bytes, QList<bool>(statuses.size(), true));
    QCOMPARE(exchange.responses.size(), statuses.size());
    for (qsizetype i = 0; i < statuses.size(); ++i)
        QCOMPARE(exchange.responses[i].status, statuses[i]);
    // The refusal is a page the game takes for "no reply", and nothing after it is read as a request.
    QVERIFY(exchange.responses.last().body.startsWith('<'));
    QVERIFY(exchange.closed);
    // A new connection is still served, so a refused request ends only its own connection, not the
    // server.
    QCOMPARE(server_->get("/none.html").status, 200);
}

void ServerConnections::conditional_gets_are_answered_304_data()
{
    QTest::addColumn<QByteArray>("condition"); // %1 stands for the ETag of the first answer
    QTest::addColumn<QString>("code");
    QTest::newRow("If-None-Match") << QByteArray("If-None-Match: %1\r\n") << QStringLiteral("COND0001");
    // The matching tag is second in a list, after a tag that matches nothing.
    QTest::newRow("among others") << QByteArray("If-None-Match: \"x\", %1\r\n") << QStringLiteral("COND0002");
}

void ServerConnections::conditional_gets_are_answered_304()
{
    QFETCH(QByteArray, condition);
    QFETCH(QString, code);
    QCOMPARE(server_->get(upload_target(two_player_game(code, 10))).status, 200);
    const QByteArray file = "/internet/two/" + code.toLatin1() + ".inf";
    const HttpResult first = server_->get(file);
    QCOMPARE(first.status, 200);
    const QByteArray etag = first.header("ETag");
    // The ETag must be a quoted string, as the header form requires.
    QVERIFY2(etag.startsWith('"') && etag.endsWith('"'), etag.constData());
    // QByteArray::replace changes condition in place and returns it, giving a header line that
    // holds the real tag.
    const QByteArray ask = condition.replace("%1", etag);

    // Unchanged: 304 without a body, on a connection that goes on.
    const Exchange same =
        http_exchange(server_->port(), request("GET", file, ask) + request("GET", file, Close), {true, true});
    QCOMPARE(same.responses.size(), 2);
    QCOMPARE(same.responses[0].status, 304);
    QVERIFY(same.responses[0].body.isEmpty());
    QCOMPARE(same.responses[0].header("ETag"), etag);
    // The unconditional GET right after the 304 still gets the whole file, unchanged since the
    // first answer.
    QCOMPARE(same.responses[1].body, first.body);

    // Changed, even within the same second: the whole file with its new tag.
    QCOMPARE(server_->get(upload_target(two_player_game(code, 20))).status, 200);
    const Exchange changed = http_exchange(server_->port(), request("GET", file, ask + Close), {true});
    QCOMPARE(changed.responses.size(), 1);
    QCOMPARE(changed.responses[0].status, 200);
    QCOMPARE(changed.responses[0].body, to1251(state_text(two_player_game(code, 20))));
    // Together with the 200 above, a new tag shows the file's identity follows its content, not
    // only its time.
    QVERIFY(changed.responses[0].header("ETag") != etag);
}

// Uses a raw socket rather than http_exchange, so it can space requests in time and then watch for
// the close.
void ServerConnections::only_idle_connections_are_dropped()
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server_->port());
    QVERIFY(socket.waitForConnected(5000));
    QByteArray input;
    // Reads until input holds one whole answer (the head up to the blank line, plus Content-Length
    // bytes of body), then removes that answer and returns true. Returns false when 5 s pass or
    // the socket is no longer connected. For example, a head ending at index 100 with
    // Content-Length: 50 needs 154 bytes before it counts.
    auto answered = [&] {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 5000) {
            const qsizetype headEnd = input.indexOf("\r\n\r\n");
            const qsizetype length = input.indexOf("Content-Length: ");
            // The header must lie before the blank line, so it belongs to this answer's head and
            // not to a body.
            if (headEnd >= 0 && length >= 0 && length < headEnd) {
                const qsizetype lineEnd = input.indexOf("\r\n", length);
                // 16 is the length of "Content-Length: ", so the slice is just the number up to
                // the line end.
                const qsizetype body = input.mid(length + 16, lineEnd - length - 16).toLongLong();
                if (input.size() >= headEnd + 4 + body) {
                    input.remove(0, headEnd + 4 + body);
                    return true;
                }
            }
            // Waits up to 100 ms per pass. Stops early only when nothing came and the connection
            // is gone.
            if (!socket.waitForReadyRead(100) && socket.state() != QAbstractSocket::ConnectedState)
                return false;
            input += socket.readAll();
        }
        return false;
    };
    // Requests 1.5 s apart for longer than the idle time (5 s): the connection is in use, and stays.
    for (int i = 0; i < 5; ++i) {
        if (i > 0) QTest::qSleep(1500);
        socket.write(request("GET", "/none.html"));
        QVERIFY2(answered(), qPrintable(QStringLiteral("request %1 unanswered").arg(i + 1)));
    }
    // Then nothing: dropped once the idle time has passed, not before.
    QElapsedTimer idle;
    idle.start();
    // Waits up to 20 s, in 100 ms steps, for the server to close.
    while (socket.state() == QAbstractSocket::ConnectedState && idle.elapsed() < 20000)
        socket.waitForDisconnected(100);
    const qint64 idleMs = idle.elapsed();
    QVERIFY2(socket.state() != QAbstractSocket::ConnectedState, "an idle connection was kept");
    // The timer starts only after the last answer has been read, a little after the server began
    // counting idle time. So the lower bound is 500 ms under the 5 s idle time.
    QVERIFY2(idleMs >= 4500, qPrintable(QStringLiteral("dropped after %1 ms idle").arg(idleMs)));
}

// Runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(ServerConnections)
#include "test_server_connections.moc"
