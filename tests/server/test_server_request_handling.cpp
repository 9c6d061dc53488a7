// How the server answers a request, without a socket: Beast's parser under the server's limits, then
// the checks, the route and the response. Hostile or broken requests get the right refusal; public files
// carry an ETag and a Last-Modified never ahead of the clock, and conditional GETs are answered 304.
#include "server/query_code.h"
#include "server/request_handling.h"

#include <boost/beast/http/string_body.hpp>

#include <QTest>

using namespace trevonia::server;

namespace {

constexpr time_t Now = 1797121807; // Sun, 13 Dec 2026 00:30:07 GMT
const QByteArray NowText = "Sun, 13 Dec 2026 00:30:07 GMT";

// A state file written a minute ago, and a chat page whose stamp was pushed two seconds ahead.
class Files final : public FileSource {
public:
    // Three paths are known and any other path is not found. All three share one 9-byte body.
    std::optional<ServedFile> find(const std::string& urlPath) override
    {
        // The body is made once and shared by every file. Its 9 bytes are the Content-Length that
        // responses() expects.
        static const SharedText body = std::make_shared<const std::string>("501 state");
        if (urlPath == "/internet/two/AB12CD34.inf")
            return ServedFile{body, "text/plain", Now - 60, "\"s-1\""};
        if (urlPath == "/vembo/two/AB12CD34KEY.html")
            return ServedFile{body, "text/html", Now + 2, "\"c-3\""};
        // Written in the current second; conditional_gets() expects its date alone never to give a
        // 304.
        if (urlPath == "/fresh.html") return ServedFile{body, "text/html", Now, "\"f-1\""};
        return std::nullopt;
    }
};

// A response as a client's parser reads it off the wire; status 0 when it is not one whole response.
using Received = http::response<http::string_body>;

// Puts the head and the first bodyBytes bytes of the body back together as wire bytes. A HEAD
// response declares a length but sends no body, so skip(head) tells the parser not to wait for
// one.
Received received(const Response& response, bool head)
{
    std::string wire = response.head;
    if (response.bodyBytes > 0) wire.append(response.body->data(), response.bodyBytes);
    http::response_parser<http::string_body> parser;
    parser.skip(head);
    // eager(true) lets a single put() parse both the header and the body.
    parser.eager(true);
    boost::system::error_code error;
    const size_t used = parser.put(boost::asio::buffer(wire), error);
    // Any parse error, an unfinished message, or bytes left over after one message each give the
    // default Received.
    if (error || !parser.is_done() || used != wire.size()) return Received{};
    return parser.release();
}

struct Handled {
    Answer answer;
    Received response;
    bool waiting = false; // the parser asks for more
};

// As a session reads one request: the header under the limits, then the body if it has one.
Handled handle(const QByteArray& input)
{
    // The empty_body parser reads no body here, and the server's limits are set before any byte is
    // fed to it.
    http::request_parser<http::empty_body> parser;
    set_limits(parser);
    // eager(false) stops the parser once the header is done, as a session would before it deals
    // with a body.
    parser.eager(false);
    boost::system::error_code error;
    size_t used = 0;
    // put() may take only part of the input. The loop feeds the rest until the header is done, and
    // a put() that takes nothing without an error means the input ran out, which is recorded as
    // need_more to end the loop.
    while (!parser.is_header_done() && !error) {
        const size_t n =
            parser.put(boost::asio::buffer(input.constData() + used, size_t(input.size()) - used), error);
        used += n;
        if (n == 0 && !error) error = http::error::need_more;
    }
    Files files;
    Handled handled;
    // The input ended before the header did, so there is no answer yet.
    if (error == http::error::need_more) {
        handled.waiting = true;
        return handled;
    }
    if (error) {
        // refusal() is given the error, the bytes the parser did not take, and whether a target
        // had already been parsed. Its response is built for HTTP/1.1 without keep-alive and is
        // not a HEAD response.
        handled.answer =
            refusal(error, std::string_view(input.constData() + used, size_t(input.size()) - used),
                    !parser.get().target().empty());
        handled.response = received(make_response(handled.answer, 11, false, false, Now), false);
        return handled;
    }
    const auto& request = parser.get();
    // Only the header and the fixed Now reach answer_request, so dates in the answers are the same
    // on every run.
    handled.answer = answer_request(request.base(), files, Now);
    // The HEAD flag goes both to make_response and to received(), so the client's parser skips the
    // body the same way make_response leaves it out.
    const bool head = request.method() == http::verb::head;
    handled.response =
        received(make_response(handled.answer, request.version(), request.keep_alive(), head, Now), head);
    return handled;
}

QByteArray header(const Received& response, http::field name)
{
    const auto found = response.find(name);
    // A header that is absent comes back as an empty array, and the checks read empty as absent.
    return found == response.end() ? QByteArray()
                                   : QByteArray(found->value().data(), qsizetype(found->value().size()));
}

// The final "\r\n" ends the header block. Passing an empty headers string sends no Host at all.
QByteArray get(const QByteArray& target, const QByteArray& headers = "Host: a\r\n")
{
    return "GET " + target + " HTTP/1.1\r\n" + headers + "\r\n";
}

const QByteArray State = "/internet/two/AB12CD34.inf";

} // namespace

class RequestHandling : public QObject {
    Q_OBJECT
private slots:
    void statuses_data();
    void statuses();
    void limits_hold_before_the_request_ends_data();
    void limits_hold_before_the_request_ends();
    void services_get_the_target_as_sent_data();
    void services_get_the_target_as_sent();
    void code_values_data();
    void code_values();
    void client_addresses_data();
    void client_addresses();
    void conditional_gets_data();
    void conditional_gets();
    void responses_data();
    void responses();
};

void RequestHandling::statuses_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("close"); // the connection cannot go on

    // Each row gives the raw input, the status expected, and whether the answer closes the
    // connection.
    QTest::newRow("file") << get(State) << 200 << false;
    // Escaped letters and dots in the path must still find the same file.
    QTest::newRow("escaped letters in the path") << get("/internet/two/%41B12CD34%2Einf") << 200 << false;
    QTest::newRow("missing file") << get("/internet/two/ZZZZZZZZ.inf") << 404 << false;
    QTest::newRow("HEAD") << QByteArray("HEAD " + State + " HTTP/1.1\r\nHost: a\r\n\r\n") << 200 << false;
    // An absolute-form target is served by its path, with any scheme case and any authority.
    QTest::newRow("absolute-form target") << get("http://127.0.0.1:8470" + State) << 200 << false;
    QTest::newRow("absolute-form, scheme in capitals") << get("HTTP://a" + State + "?x=1") << 200 << false;
    // An absolute-form target with an empty authority is refused and the connection closed.
    QTest::newRow("absolute-form without authority") << get("http:///x") << 400 << true;
    // HTTP/1.0 may leave out Host; HTTP/1.1 may not.
    QTest::newRow("HTTP/1.0 without Host")
        << QByteArray("GET " + State + " HTTP/1.0\r\n\r\n") << 200 << false;
    QTest::newRow("HTTP/1.1 without Host") << get(State, "") << 400 << true;
    QTest::newRow("Host twice") << get(State, "Host: a\r\nHost: b\r\n") << 400 << true;
    QTest::newRow("Host twice, HTTP/1.0")
        << QByteArray("GET " + State + " HTTP/1.0\r\nHost: a\r\nHost: a\r\n\r\n") << 400 << true;
    QTest::newRow("bare CR in a header") << get(State, "Host: a\r\nX: b\rc\r\n") << 400 << true;
    QTest::newRow("bare CR ending a header") << get(State, "Host: a\r\nX: b\r\r\n") << 400 << true;
    // The length is given explicitly so the embedded NUL stays in the bytes.
    QTest::newRow("NUL in a header") << get(State, QByteArray("Host: a\r\nX: b\0c\r\n", 18)) << 400 << true;
    QTest::newRow("NUL in the target")
        << QByteArray("GET /a\0b HTTP/1.1\r\nHost: a\r\n\r\n", 30) << 400 << true;
    QTest::newRow("bare line feeds") << QByteArray("GET /x HTTP/1.1\nHost: a\n\n") << 400 << true;
    // Empty lines ahead of the request line are refused, not skipped.
    QTest::newRow("empty lines before") << QByteArray("\r\n\r\n") + get(State) << 400 << true;
    QTest::newRow("blank before colon") << get(State, "Host : a\r\n") << 400 << true;
    QTest::newRow("header without colon") << get(State, "Host a\r\n") << 400 << true;
    QTest::newRow("no version") << QByteArray("GET /x\r\n\r\n") << 400 << true;
    QTest::newRow("two blanks") << QByteArray("GET  /x HTTP/1.1\r\nHost: a\r\n\r\n") << 400 << true;
    QTest::newRow("target not a path") << get("x") << 400 << true;
    QTest::newRow("method with a bracket") << QByteArray("G<T /x HTTP/1.1\r\nHost: a\r\n\r\n") << 400 << true;
    // Versions other than 1.0 and 1.1 get 505 and a closed connection.
    QTest::newRow("HTTP/2") << QByteArray("GET /x HTTP/2.0\r\nHost: a\r\n\r\n") << 505 << true;
    QTest::newRow("HTTP/0.9") << QByteArray("GET /x HTTP/0.9\r\n\r\n") << 505 << true;
    // Refused methods get 405, yet the connection may go on.
    QTest::newRow("POST") << QByteArray("POST /info.php HTTP/1.1\r\nHost: a\r\nContent-Length: 0\r\n\r\n")
                          << 405 << false;
    QTest::newRow("OPTIONS *") << QByteArray("OPTIONS * HTTP/1.1\r\nHost: a\r\n\r\n") << 405 << false;
    QTest::newRow("chunked body") << get(State, "Host: a\r\nTransfer-Encoding: chunked\r\n") << 400 << true;
    QTest::newRow("length not a number") << get(State, "Host: a\r\nContent-Length: 5x\r\n") << 400 << true;
    QTest::newRow("two lengths") << get(State, "Host: a\r\nContent-Length: 1\r\nContent-Length: 2\r\n") << 400
                                 << true;
    // A declared length of 65537 is refused from the header alone, before any body arrives.
    QTest::newRow("body too large") << get(State, "Host: a\r\nContent-Length: 65537\r\n") << 413 << true;
    // The 100-continue expectation is accepted in any case and the file is served. Any other
    // expectation gets 417.
    QTest::newRow("Expect: 100-continue")
        << get(State, "Host: a\r\nExpect: 100-Continue\r\n") << 200 << false;
    QTest::newRow("other expectation") << get(State, "Host: a\r\nExpect: magic\r\n") << 417 << true;
    // A 9000-byte target gives 414; a 9000-byte header line and 150 extra header lines each give
    // 431.
    QTest::newRow("request line too long") << get("/info.php?Code=" + QByteArray(9000, 'A')) << 414 << true;
    QTest::newRow("header too long") << get(State, "Host: a\r\nA: " + QByteArray(9000, 'b') + "\r\n") << 431
                                     << true;
    QByteArray many = "Host: a\r\n";
    for (int i = 0; i < 150; ++i)
        many += "A: b\r\n";
    QTest::newRow("too many headers") << get(State, many) << 431 << true;
}

void RequestHandling::statuses()
{
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QFETCH(bool, close);
    const Handled handled = handle(input);
    // result_int() is unsigned, so the expected status is cast before the comparison.
    QCOMPARE(handled.response.result_int(), unsigned(status));
    QCOMPARE(handled.answer.close, close);
    // None of these inputs reaches a service: files and refusals are answered right here.
    QCOMPARE(handled.answer.service, Service::None);
    // A closing answer must say so in its Connection header.
    if (close) QCOMPARE(header(handled.response, http::field::connection), QByteArray("close"));
    // Refusals are pages the game takes for "no reply"; a 405 says what would do.
    if (status >= 400) QVERIFY(handled.answer.body && handled.answer.body->front() == '<');
    // Only a 405 carries an Allow header, and it names GET and HEAD.
    QCOMPARE(header(handled.response, http::field::allow),
             status == 405 ? QByteArray("GET, HEAD") : QByteArray());
}

void RequestHandling::limits_hold_before_the_request_ends_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");
    // A client that never ends its line or its headers is refused once it has sent too much.
    QTest::newRow("endless request line") << QByteArray("GET /" + QByteArray(int(HeaderLimit), 'a')) << 414;
    QTest::newRow("endless header") << QByteArray("GET /x HTTP/1.1\r\nA: " +
                                                  QByteArray(int(HeaderLimit), 'b'))
                                    << 431;
}

void RequestHandling::limits_hold_before_the_request_ends()
{
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QCOMPARE(handle(input).response.result_int(), unsigned(status));
    // Well within the limit it still waits for the rest.
    QVERIFY(handle(input.left(int(HeaderLimit) / 2)).waiting);
}

void RequestHandling::services_get_the_target_as_sent_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<int>("service");
    QTest::addColumn<QByteArray>("code");
    // The Code value's escapes are decoded into the raw bytes sent, with no conversion of the
    // text.
    QTest::newRow("Cyrillic") << QByteArray("/info.php?Code=%D2%E0%F0%E0%F1") << int(Service::StateUpload)
                              << QByteArray("\xD2\xE0\xF0\xE0\xF1");
    // Escaped &, =, %, + and # become plain bytes of the value, not delimiters.
    QTest::newRow("escaped delimiters") << QByteArray("/add_msg.php?Code=a%26b%3Dc%25d%2Be%23")
                                        << int(Service::ChatLine) << QByteArray("a&b=c%d+e#");
    // In the query, + decodes to a blank.
    QTest::newRow("plus is a blank") << QByteArray("/vembo/account.php?Code=a+b") << int(Service::Account)
                                     << QByteArray("a b");
    // The path's escapes are decoded to find the service, and parameters other than Code are
    // ignored.
    QTest::newRow("escaped path") << QByteArray("/info%2Ephp?x=%41&Code=B") << int(Service::StateUpload)
                                  << QByteArray("B");
}

void RequestHandling::services_get_the_target_as_sent()
{
    QFETCH(QByteArray, target);
    QFETCH(int, service);
    QFETCH(QByteArray, code);
    // The same in origin form and in absolute form: the worker gets the path and query as sent.
    for (const QByteArray& sent : {target, "http://127.0.0.1:8470" + target}) {
        const Answer answer = handle(get(sent)).answer;
        QCOMPARE(int(answer.service), service);
        // The target is passed on still escaped, exactly as the client sent it.
        QCOMPARE(QByteArray::fromStdString(answer.target), target);
        // 400 bytes is far above any value in these rows.
        const CodeValue value = code_from_target(answer.target, 400);
        QVERIFY(value.text.has_value());
        QCOMPARE(value.bytes, code);
    }
}

void RequestHandling::code_values_data()
{
    // -1: taken. The value is cut off where its own parameter ends, and refused whole for one bad byte.
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<int>("maxBytes");
    QTest::addColumn<int>("error");
    const int taken = -1;
    // A parameter called Codex is not Code, so Code counts as missing.
    QTest::newRow("no query") << QByteArray("/info.php") << 10 << int(CodeError::Missing);
    QTest::newRow("no Code") << QByteArray("/info.php?x=1&y=2") << 10 << int(CodeError::Missing);
    QTest::newRow("a longer name") << QByteArray("/info.php?Codex=1") << 10 << int(CodeError::Missing);
    // An empty value is accepted.
    QTest::newRow("empty") << QByteArray("/info.php?Code=") << 10 << taken;
    // A % must be followed by two hex digits before the value ends, and the next parameter's &
    // ends it.
    QTest::newRow("escape cut short") << QByteArray("/info.php?Code=ab%4") << 10 << int(CodeError::BadEscape);
    QTest::newRow("escape cut by the next parameter")
        << QByteArray("/info.php?Code=%4&x=12") << 10 << int(CodeError::BadEscape);
    QTest::newRow("escape not hex") << QByteArray("/info.php?Code=%4G") << 10 << int(CodeError::BadEscape);
    QTest::newRow("escape of a sign") << QByteArray("/info.php?Code=%-1") << 10 << int(CodeError::BadEscape);
    // Lower-case hex digits are accepted.
    QTest::newRow("lower-case hex") << QByteArray("/info.php?Code=%d2%e0") << 10 << taken;
    // A control byte is refused whether it is escaped or sent raw.
    QTest::newRow("control byte") << QByteArray("/info.php?Code=a%0Ab") << 10 << int(CodeError::NotText);
    QTest::newRow("raw control byte") << QByteArray("/info.php?Code=a\tb") << 10 << int(CodeError::NotText);
    QTest::newRow("DEL") << QByteArray("/info.php?Code=%7F") << 10 << int(CodeError::NotText);
    QTest::newRow("the undefined byte") << QByteArray("/info.php?Code=%98") << 10 << int(CodeError::NotText);
    // "%41bc+" decodes to A, b, c and a blank, 4 bytes, which is exactly the limit. One more byte
    // is TooLong.
    QTest::newRow("at the limit") << QByteArray("/info.php?Code=%41bc+") << 4 << taken;
    QTest::newRow("over the limit") << QByteArray("/info.php?Code=%41bc+e") << 4 << int(CodeError::TooLong);
    // Only the Code value's own bytes count toward the limit.
    QTest::newRow("long parameter after it") << QByteArray("/info.php?Code=ab&x=123456789") << 4 << taken;
}

void RequestHandling::code_values()
{
    QFETCH(QByteArray, target);
    QFETCH(int, maxBytes);
    QFETCH(int, error);
    const CodeValue value = code_from_target(target.toStdString(), maxBytes);
    // A value is present only for accepted rows, and the error is compared only for refused ones.
    QCOMPARE(value.text.has_value(), error < 0);
    if (error >= 0) QCOMPARE(int(value.error), error);
}

void RequestHandling::client_addresses_data()
{
    QTest::addColumn<QByteArray>("peer");
    QTest::addColumn<QByteArray>("headers");
    QTest::addColumn<QByteArray>("client");
    // X-Real-IP names the client only when the peer is loopback. Any other peer is taken as the
    // client.
    QTest::newRow("plain peer") << QByteArray("203.0.113.7") << QByteArray("") << QByteArray("203.0.113.7");
    QTest::newRow("remote peer cannot name another")
        << QByteArray("203.0.113.7") << QByteArray("X-Real-IP: 198.51.100.1\r\n")
        << QByteArray("203.0.113.7");
    QTest::newRow("local front names it")
        << QByteArray("127.0.0.1") << QByteArray("X-Real-IP: 198.51.100.1\r\n") << QByteArray("198.51.100.1");
    // Blanks around the address are trimmed.
    QTest::newRow("local front, IPv6")
        << QByteArray("::1") << QByteArray("X-Real-IP:  2001:db8::5 \r\n") << QByteArray("2001:db8::5");
    // A list of addresses or a header sent twice is ignored, and the peer is used.
    QTest::newRow("not an address") << QByteArray("127.0.0.1")
                                    << QByteArray("X-Real-IP: 1.2.3.4, 5.6.7.8\r\n")
                                    << QByteArray("127.0.0.1");
    QTest::newRow("named twice") << QByteArray("127.0.0.1")
                                 << QByteArray("X-Real-IP: 1.2.3.4\r\nX-Real-IP: 5.6.7.8\r\n")
                                 << QByteArray("127.0.0.1");
}

void RequestHandling::client_addresses()
{
    QFETCH(QByteArray, peer);
    QFETCH(QByteArray, headers);
    QFETCH(QByteArray, client);
    const QByteArray input = get("/info.php?Code=x", "Host: a\r\n" + headers);
    http::request_parser<http::empty_body> parser;
    boost::system::error_code error;
    // The whole request fits in one put(), with the default limits.
    parser.put(boost::asio::buffer(input.constData(), size_t(input.size())), error);
    QVERIFY(!error);
    QCOMPARE(QByteArray::fromStdString(client_address(parser.get().base(), peer.toStdString())), client);
}

void RequestHandling::conditional_gets_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("condition");
    QTest::addColumn<int>("status");
    // A strong tag, or the weak W/ form of it anywhere in a list, matches the file's ETag, and so
    // does *.
    QTest::newRow("same ETag") << State << QByteArray("If-None-Match: \"s-1\"") << 304;
    QTest::newRow("ETag among others") << State << QByteArray("If-None-Match: \"x\", W/\"s-1\"") << 304;
    QTest::newRow("any ETag") << State << QByteArray("If-None-Match: *") << 304;
    QTest::newRow("older ETag") << State << QByteArray("If-None-Match: \"s-0\"") << 200;
    // The ETag decides where both are sent.
    QTest::newRow("older ETag, date later")
        << State << QByteArray("If-None-Match: \"s-0\"\r\nIf-Modified-Since: " + NowText) << 200;
    // The file's time, 00:29:07, is not after the date sent, so the answer is 304.
    QTest::newRow("not modified since") << State << QByteArray("If-Modified-Since: " + NowText) << 304;
    // 00:29:06 is one second before the file's time, so the file counts as modified.
    QTest::newRow("modified since") << State << QByteArray("If-Modified-Since: Sun, 13 Dec 2026 00:29:06 GMT")
                                    << 200;
    // A date that does not parse is ignored, and the file is sent.
    QTest::newRow("date not understood") << State << QByteArray("If-Modified-Since: yesterday") << 200;
    // A file written in this very second may change again within it: its date proves nothing.
    QTest::newRow("written this second")
        << QByteArray("/fresh.html") << QByteArray("If-Modified-Since: " + NowText) << 200;
    // For a file written this second, a matching ETag still gives 304.
    QTest::newRow("written this second, same ETag")
        << QByteArray("/fresh.html") << QByteArray("If-None-Match: \"f-1\"") << 304;
}

void RequestHandling::conditional_gets()
{
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, condition);
    QFETCH(int, status);
    const Received response = handle(get(target, "Host: a\r\n" + condition + "\r\n")).response;
    QCOMPARE(response.result_int(), unsigned(status));
    // Both validators are sent with a 304 as well as with a 200.
    QVERIFY(!header(response, http::field::etag).isEmpty());
    QVERIFY(!header(response, http::field::last_modified).isEmpty());
    if (status == 304) {
        // A 304 carries no body and no Content-Length.
        QCOMPARE(response.body().size(), size_t(0));
        QVERIFY(header(response, http::field::content_length).isEmpty());
    }
}

void RequestHandling::responses_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("lastModified");
    QTest::addColumn<bool>("withBody");
    // Now − 60 is 00:29:07.
    QTest::newRow("file") << get(State) << QByteArray("Sun, 13 Dec 2026 00:29:07 GMT") << true;
    QTest::newRow("file to HEAD") << QByteArray("HEAD " + State + " HTTP/1.1\r\nHost: a\r\n\r\n")
                                  << QByteArray("Sun, 13 Dec 2026 00:29:07 GMT") << false;
    // A stamp pushed ahead to tell two lines of one second apart goes out as the current time.
    QTest::newRow("stamp ahead of the clock") << get("/vembo/two/AB12CD34KEY.html") << NowText << true;
}

void RequestHandling::responses()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, lastModified);
    QFETCH(bool, withBody);
    const Received response = handle(input).response;
    QCOMPARE(response.result_int(), 200u);
    // The Date header is the Now passed to make_response.
    QCOMPARE(header(response, http::field::date), NowText);
    QCOMPARE(header(response, http::field::last_modified), lastModified);
    // An HTTP/1.1 request without Connection: close keeps the connection.
    QCOMPARE(header(response, http::field::connection), QByteArray("keep-alive"));
    // no-cache lets clients store the file but makes them revalidate it, which is what the
    // conditional GETs serve.
    QCOMPARE(header(response, http::field::cache_control), QByteArray("no-cache"));
    // A HEAD answer says how long the body is and leaves it out.
    QCOMPARE(header(response, http::field::content_length), QByteArray("9"));
    // GET gets the 9 bytes of the body; HEAD gets none.
    QCOMPARE(QByteArray(response.body().data(), qsizetype(response.body().size())),
             withBody ? QByteArray("501 state") : QByteArray());
}

QTEST_GUILESS_MAIN(RequestHandling)
#include "test_server_request_handling.moc"
