// The server's HTTP parsing and response writing, without a socket: requests cut anywhere, several in a
// row, limits, malformed request lines and headers, and the query reaching the handlers as sent.
#include "server/http_request.h"
#include "server/http_response.h"
#include "server/query_code.h"

#include <QTest>

using namespace trevonia::server;

namespace {

// Copies a std::string with its explicit length, so zero bytes and non-ASCII bytes stay in the
// QByteArray used by QCOMPARE.
QByteArray bytes_of(const std::string& text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}

// Hands the input to parse_request as a string_view over the array's bytes. What the parser reads
// ends up in request, and result.consumed says how many bytes one request took.
ParseResult parse(const QByteArray& input, HttpRequest& request)
{
    return parse_request(std::string_view(input.constData(), size_t(input.size())), request);
}

} // namespace

class HttpRequestParsing : public QObject {
    Q_OBJECT
private slots:
    void whole_requests_data();
    void whole_requests();
    void requests_cut_anywhere_wait_for_the_rest_data();
    void requests_cut_anywhere_wait_for_the_rest();
    void pipelined_requests_come_one_by_one();
    void refused_requests_data();
    void refused_requests();
    void limits_hold_before_the_request_ends_data();
    void limits_hold_before_the_request_ends();
    void query_reaches_the_handler_as_sent_data();
    void query_reaches_the_handler_as_sent();
    void path_decoding_data();
    void path_decoding();
    void responses_data();
    void responses();
};

void HttpRequestParsing::whole_requests_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<bool>("keepAlive");

    // An HTTP/1.1 request stays open unless "close" appears in Connection, in any case, with any
    // blanks around it, or as one item of a list. HTTP/1.0 closes unless it asks for Keep-Alive.
    QTest::newRow("plain GET") << QByteArray("GET /none.html HTTP/1.1\r\nHost: a\r\n\r\n")
                               << QByteArray("GET") << QByteArray("/none.html") << true;
    QTest::newRow("HEAD") << QByteArray("HEAD /x HTTP/1.1\r\n\r\n") << QByteArray("HEAD") << QByteArray("/x")
                          << true;
    QTest::newRow("bare line feeds") << QByteArray("GET /x HTTP/1.1\nHost: a\n\n") << QByteArray("GET")
                                     << QByteArray("/x") << true;
    // Empty lines before the request line are skipped, and they count toward consumed.
    QTest::newRow("empty lines before")
        << QByteArray("\r\n\r\nGET /x HTTP/1.1\r\n\r\n") << QByteArray("GET") << QByteArray("/x") << true;
    QTest::newRow("close") << QByteArray("GET /x HTTP/1.1\r\nConnection: close\r\n\r\n") << QByteArray("GET")
                           << QByteArray("/x") << false;
    QTest::newRow("close in another case") << QByteArray("GET /x HTTP/1.1\r\nconnection:   CLOSE  \r\n\r\n")
                                           << QByteArray("GET") << QByteArray("/x") << false;
    QTest::newRow("close in a list") << QByteArray("GET /x HTTP/1.1\r\nConnection: TE, close\r\n\r\n")
                                     << QByteArray("GET") << QByteArray("/x") << false;
    QTest::newRow("HTTP/1.0") << QByteArray("GET /x HTTP/1.0\r\n\r\n") << QByteArray("GET")
                              << QByteArray("/x") << false;
    QTest::newRow("HTTP/1.0 keep-alive") << QByteArray("GET /x HTTP/1.0\r\nConnection: Keep-Alive\r\n\r\n")
                                         << QByteArray("GET") << QByteArray("/x") << true;
    QTest::newRow("other method") << QByteArray("POST /info.php HTTP/1.1\r\nContent-Length: 0\r\n\r\n")
                                  << QByteArray("POST") << QByteArray("/info.php") << true;
    // The body of a POST is counted in consumed, so the next request starts after "hello".
    QTest::newRow("small body skipped") << QByteArray("POST /x HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello")
                                        << QByteArray("POST") << QByteArray("/x") << true;
    QTest::newRow("query kept raw") << QByteArray("GET /info.php?Code=%C0+b%2B&x=1 HTTP/1.1\r\n\r\n")
                                    << QByteArray("GET") << QByteArray("/info.php?Code=%C0+b%2B&x=1") << true;
}

void HttpRequestParsing::whole_requests()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, target);
    QFETCH(bool, keepAlive);
    HttpRequest request;
    const ParseResult result = parse(input, request);
    QCOMPARE(result.status, ParseStatus::Complete);
    // consumed covers the whole input, including leading empty lines and any body. The caller
    // drops exactly that many bytes.
    QCOMPARE(result.consumed, size_t(input.size()));
    QCOMPARE(bytes_of(request.method), method);
    QCOMPARE(bytes_of(request.target), target);
    QCOMPARE(request.keepAlive, keepAlive);
    // head() is true only for the HEAD method.
    QCOMPARE(request.head(), method == "HEAD");
}

void HttpRequestParsing::requests_cut_anywhere_wait_for_the_rest_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("upload") << QByteArray("GET /info.php?Code=501%20%C0 HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                          "User-Agent: t\r\n\r\n");
    // The cut may fall inside the body, so the parser waits for all Content-Length bytes and not
    // just the header lines.
    QTest::newRow("with a body") << QByteArray("GET /x HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc");
    QTest::newRow("bare line feeds") << QByteArray("GET /x HTTP/1.1\nA: b\n\n");
}

void HttpRequestParsing::requests_cut_anywhere_wait_for_the_rest()
{
    QFETCH(QByteArray, input);
    // Every way a read can end early: the parser asks for more and takes nothing.
    for (qsizetype cut = 0; cut < input.size(); ++cut) {
        HttpRequest request;
        const ParseResult result = parse(input.left(cut), request);
        QVERIFY2(result.status == ParseStatus::Incomplete, qPrintable(QString::number(cut)));
        // Incomplete never consumes, so the caller keeps every byte and parses again from the same
        // start once more arrives.
        QCOMPARE(result.consumed, size_t(0));
    }
    HttpRequest request;
    const ParseResult result = parse(input, request);
    QCOMPARE(result.status, ParseStatus::Complete);
    QCOMPARE(result.consumed, size_t(input.size()));
}

void HttpRequestParsing::pipelined_requests_come_one_by_one()
{
    // Each parse starts where the previous request ended. The second request is a HEAD with a
    // 4-byte body, and consumed covers "body", so those bytes are not read as the start of the
    // third.
    const QByteArray first = "GET /info.php?Code=A HTTP/1.1\r\nHost: a\r\n\r\n";
    const QByteArray second = "HEAD /b HTTP/1.1\r\nContent-Length: 4\r\n\r\nbody";
    // The third asks to close, yet the parser still reads it. Stopping after it is not the
    // parser's job.
    const QByteArray third = "GET /c HTTP/1.1\r\nConnection: close\r\n\r\n";
    const QByteArray stream = first + second + third + "GET /d";
    const QList<QByteArray> targets = {"/info.php?Code=A", "/b", "/c"};
    const QList<qsizetype> sizes = {first.size(), second.size(), third.size()};
    qsizetype at = 0;
    for (qsizetype i = 0; i < targets.size(); ++i) {
        HttpRequest request;
        const ParseResult result = parse(stream.mid(at), request);
        QCOMPARE(result.status, ParseStatus::Complete);
        QCOMPARE(qsizetype(result.consumed), sizes.at(i));
        QCOMPARE(bytes_of(request.target), targets.at(i));
        at += qsizetype(result.consumed);
    }
    // The start of a fourth one waits for its end.
    HttpRequest request;
    QCOMPARE(parse(stream.mid(at), request).status, ParseStatus::Incomplete);
}

void HttpRequestParsing::refused_requests_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");

    // A request line needs exactly one blank between the method, a target starting with "/", and a
    // version of "HTTP/" plus digit, dot, digit. The method has no brackets, and the target has no
    // control bytes.
    QTest::newRow("no version") << QByteArray("GET /x\r\n\r\n") << 400;
    QTest::newRow("two blanks") << QByteArray("GET  /x HTTP/1.1\r\n\r\n") << 400;
    QTest::newRow("target not a path") << QByteArray("GET x HTTP/1.1\r\n\r\n") << 400;
    QTest::newRow("absolute target") << QByteArray("GET http://a/x HTTP/1.1\r\n\r\n") << 400;
    QTest::newRow("method with a bracket") << QByteArray("G<T /x HTTP/1.1\r\n\r\n") << 400;
    QTest::newRow("empty method") << QByteArray(" /x HTTP/1.1\r\n\r\n") << 400;
    QTest::newRow("control byte in target") << QByteArray("GET /x\x01y HTTP/1.1\r\n\r\n") << 400;
    QTest::newRow("not HTTP") << QByteArray("GET /x FTP/1.1\r\n\r\n") << 400;
    QTest::newRow("version without dot") << QByteArray("GET /x HTTP/11\r\n\r\n") << 400;
    // Well-formed versions other than 1.x get 505 rather than 400.
    QTest::newRow("HTTP/2") << QByteArray("GET /x HTTP/2.0\r\n\r\n") << 505;
    QTest::newRow("HTTP/0.9") << QByteArray("GET /x HTTP/0.9\r\n\r\n") << 505;
    QTest::newRow("header without colon") << QByteArray("GET /x HTTP/1.1\r\nHost a\r\n\r\n") << 400;
    QTest::newRow("blank before colon") << QByteArray("GET /x HTTP/1.1\r\nHost : a\r\n\r\n") << 400;
    // Header lines that continue on a line starting with a blank are refused.
    QTest::newRow("folded header") << QByteArray("GET /x HTTP/1.1\r\nA: b\r\n c\r\n\r\n") << 400;
    // Bodies are framed only by one non-negative decimal Content-Length. Chunked encoding, a
    // length with trailing text, a negative length and duplicate lengths all give 400.
    QTest::newRow("chunked body") << QByteArray("GET /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n")
                                  << 400;
    QTest::newRow("length not a number")
        << QByteArray("GET /x HTTP/1.1\r\nContent-Length: 5x\r\n\r\n") << 400;
    QTest::newRow("negative length") << QByteArray("GET /x HTTP/1.1\r\nContent-Length: -1\r\n\r\n") << 400;
    QTest::newRow("two lengths") << QByteArray(
                                        "GET /x HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n")
                                 << 400;
    // One byte of declared length past the body limit gives 413 before any body arrives.
    QTest::newRow("body too large") << QByteArray("GET /x HTTP/1.1\r\nContent-Length: 65537\r\n\r\n") << 413;
    QTest::newRow("request line too long")
        << QByteArray("GET /info.php?Code=" + QByteArray(9000, 'A') + " HTTP/1.1\r\n\r\n") << 414;
    QTest::newRow("header too long") << QByteArray("GET /x HTTP/1.1\r\nA: " + QByteArray(9000, 'b') +
                                                   "\r\n\r\n")
                                     << 431;
    // Each of the 150 headers is short, so it is their count, not their size, that brings 431.
    QByteArray many = "GET /x HTTP/1.1\r\n";
    for (int i = 0; i < 150; ++i)
        many += "A: b\r\n";
    QTest::newRow("too many headers") << many + "\r\n" << 431;
}

void HttpRequestParsing::refused_requests()
{
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    HttpRequest request;
    const ParseResult result = parse(input, request);
    QCOMPARE(result.status, ParseStatus::Error);
    // errorStatus carries the HTTP status the server answers with.
    QCOMPARE(result.errorStatus, status);
}

void HttpRequestParsing::limits_hold_before_the_request_ends_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");
    // A client that never ends its line or its headers is refused once it has sent too much.
    // One byte over the limit each.
    QTest::newRow("endless request line")
        << QByteArray("GET /" + QByteArray(int(MaxRequestLine) - 4, 'a')) << 414;
    QTest::newRow("endless headers") << QByteArray("GET /x HTTP/1.1\r\nA: " +
                                                   QByteArray(int(MaxHeaderBytes) - 2, 'b'))
                                     << 431;
}

void HttpRequestParsing::limits_hold_before_the_request_ends()
{
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    HttpRequest request;
    // No line end has been sent, so the limits are checked while the request is still incomplete,
    // before it ends.
    const ParseResult result = parse(input, request);
    QCOMPARE(result.status, ParseStatus::Error);
    QCOMPARE(result.errorStatus, status);
    // At the limit it still waits.
    QCOMPARE(parse(input.chopped(1), request).status, ParseStatus::Incomplete);
}

void HttpRequestParsing::query_reaches_the_handler_as_sent_data()
{
    QTest::addColumn<QByteArray>("query");
    QTest::addColumn<QByteArray>("code");
    // code_from_target finds Code among the other parameters. It undoes %XX escapes in either case
    // and turns '+' into a blank. Escaped '&', '=', '%', '+' and '#' come out as plain characters
    // of the value, because the query is split before unescaping. Bytes stay bytes: the comparison
    // is on value.bytes, not on text.
    QTest::newRow("Cyrillic") << QByteArray("Code=%D2%E0%F0%E0%F1") << QByteArray("\xD2\xE0\xF0\xE0\xF1");
    QTest::newRow("escaped delimiters")
        << QByteArray("Code=a%26b%3Dc%25d%2Be%23") << QByteArray("a&b=c%d+e#");
    QTest::newRow("plus is a blank") << QByteArray("Code=a+b") << QByteArray("a b");
    QTest::newRow("lower-case escapes") << QByteArray("Code=%d2%e0") << QByteArray("\xD2\xE0");
    QTest::newRow("other parameters first") << QByteArray("x=%41&Code=B") << QByteArray("B");
    // Dots and an escaped slash arrive in the code unchanged. Whether a code is acceptable is left
    // to the handler.
    QTest::newRow("escaped slash and dots") << QByteArray("Code=..%2F..%2Fx") << QByteArray("../../x");
}

void HttpRequestParsing::query_reaches_the_handler_as_sent()
{
    QFETCH(QByteArray, query);
    QFETCH(QByteArray, code);
    const QByteArray input = "GET /info.php?" + query + " HTTP/1.1\r\nHost: a\r\n\r\n";
    HttpRequest request;
    QCOMPARE(parse(input, request).status, ParseStatus::Complete);
    // The parser decodes nothing of the query: the handler undoes the escapes once.
    QCOMPARE(bytes_of(request.target), "/info.php?" + query);
    QCOMPARE(bytes_of(request.path), QByteArray("/info.php"));
    const CodeValue value = code_from_target(request.target, 400);
    QVERIFY(value.text.has_value());
    QCOMPARE(value.bytes, code);
}

void HttpRequestParsing::path_decoding_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("path");
    // The path has its %XX escapes undone, %2f included, but "." and ".." segments are left as
    // they are. '+' stays '+' in a path, unlike in the query. A broken escape is kept as is, and
    // the path ends before '?'.
    QTest::newRow("plain") << QByteArray("/internet/two/AB12CD34.inf")
                           << QByteArray("/internet/two/AB12CD34.inf");
    QTest::newRow("escaped letters") << QByteArray("/internet/two/%41B12CD34%2Einf")
                                     << QByteArray("/internet/two/AB12CD34.inf");
    QTest::newRow("escaped slash") << QByteArray("/internet%2f..%2fprivate")
                                   << QByteArray("/internet/../private");
    QTest::newRow("plus stays") << QByteArray("/a+b") << QByteArray("/a+b");
    QTest::newRow("broken escape stays") << QByteArray("/a%zz%4") << QByteArray("/a%zz%4");
    QTest::newRow("query cut off") << QByteArray("/info.php?Code=%41") << QByteArray("/info.php");
}

void HttpRequestParsing::path_decoding()
{
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, path);
    HttpRequest request;
    QCOMPARE(parse("GET " + target + " HTTP/1.1\r\n\r\n", request).status, ParseStatus::Complete);
    QCOMPARE(bytes_of(request.path), path);
    // The target stays as sent, and only path is decoded.
    QCOMPARE(bytes_of(request.target), target);
}

void HttpRequestParsing::responses_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("headOnly");
    QTest::addColumn<bool>("keepAlive");
    QTest::addColumn<bool>("modified");
    QTest::newRow("file") << 200 << false << true << true;
    QTest::newRow("file to HEAD") << 200 << true << true << true;
    QTest::newRow("page, closing") << 404 << false << false << false;
    QTest::newRow("refused") << 414 << false << false << false;
}

void HttpRequestParsing::responses()
{
    QFETCH(int, status);
    QFETCH(bool, headOnly);
    QFETCH(bool, keepAlive);
    QFETCH(bool, modified);
    // The body contains "\r\n\r\n", but the header's own blank line comes first, so indexOf still
    // finds the true end of the head. Content-Length must be body.size() in bytes, not characters.
    const std::string body = "Тіло\r\n\r\nз рядками";
    ResponseView view{status, "text/plain; charset=utf-8", body, {}};
    if (modified) view.lastModified = 1797121807; // Sun, 13 Dec 2026 00:30:07 GMT
    // append_response adds to out rather than replacing it, so several answers can queue in one
    // buffer.
    std::string out = "previous answer";
    // The Date value is passed in, which fixes the header the test checks.
    append_response(out, view, headOnly, keepAlive, "Sun, 13 Dec 2026 00:30:08 GMT");
    const QByteArray text = bytes_of(out);
    QVERIFY(text.startsWith("previous answerHTTP/1.1 " + QByteArray::number(status) + ' '));
    const qsizetype headEnd = text.indexOf("\r\n\r\n");
    // 15 is the length of "previous answer". The head runs from there up to the blank line, which
    // is excluded.
    const QByteArray head = text.mid(15, headEnd - 15);
    QVERIFY(head.contains("\r\nContent-Length: " + QByteArray::number(qsizetype(body.size())) + "\r\n"));
    QVERIFY(head.contains("\r\nContent-Type: text/plain; charset=utf-8\r\n"));
    QVERIFY(head.contains("\r\nDate: Sun, 13 Dec 2026 00:30:08 GMT\r\n"));
    // Connection is the last header line, keep-alive or close as asked.
    QVERIFY(head.endsWith(keepAlive ? "\r\nConnection: keep-alive" : "\r\nConnection: close"));
    QCOMPARE(head.contains("\r\nLast-Modified: Sun, 13 Dec 2026 00:30:07 GMT\r\n"), modified);
    // A HEAD answer says how long the body is and leaves it out.
    QCOMPARE(text.mid(headEnd + 4), headOnly ? QByteArray() : bytes_of(body));
}

QTEST_GUILESS_MAIN(HttpRequestParsing)
#include "test_server_http_parsing.moc"
