#include "server/request_handling.h"

#include "server/reply.h"

#include <boost/asio/ip/address.hpp>

#include <algorithm>
#include <cstdio>

namespace trevonia::server {

namespace {

constexpr std::string_view HtmlType = "text/html; charset=utf-8";

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool starts_with_nocase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (lower(text[i]) != lower(prefix[i])) return false;
    return true;
}

bool same_nocase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && starts_with_nocase(a, b);
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

int hex_value(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// "http://host/path?q" is the same request as "/path?q" to the host it names.
std::optional<std::string_view> origin_form(std::string_view target)
{
    for (std::string_view scheme : {"http://", "https://"}) {
        if (!starts_with_nocase(target, scheme)) continue;
        const std::string_view rest = target.substr(scheme.size());
        const size_t slash = rest.find('/');
        if (slash == std::string_view::npos) return rest.find('?') == std::string_view::npos ? "/" : "";
        if (slash == 0) return std::nullopt; // no authority
        return rest.substr(slash);
    }
    if (target.empty() || target.front() != '/') return std::nullopt;
    return target;
}

// An entity tag list as in If-None-Match; weak and strong tags compare alike there.
bool etag_listed(std::string_view list, std::string_view etag)
{
    if (trimmed(list) == "*") return true;
    while (!list.empty()) {
        const size_t comma = list.find(',');
        std::string_view tag = trimmed(list.substr(0, comma));
        if (tag.substr(0, 2) == "W/") tag.remove_prefix(2);
        if (!tag.empty() && tag == etag) return true;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

Answer shared_error(int status)
{
    // The pages every busy server sends over and over: made once.
    static const Answer notFound = error_answer(404, "Немає такого файлу.");
    static const Answer badRequest = error_answer(400, "Помилка запиту.");
    return status == 404 ? notFound : badRequest;
}

Answer closing(Answer answer)
{
    answer.close = true;
    return answer;
}

} // namespace

Service service_at(const std::string& path)
{
    if (path == "/info.php") return Service::StateUpload;
    if (path == "/add_msg.php") return Service::ChatLine;
    if (path == "/vembo/account.php") return Service::Account;
    return Service::None;
}

Answer error_answer(int status, const std::string& message)
{
    const Reply page = error_page(status, message);
    Answer answer;
    answer.status = status;
    answer.body = std::make_shared<const std::string>(page.body);
    answer.contentType = HtmlType;
    return answer;
}

std::string percent_decoded(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const int high = text[i] == '%' && i + 2 < text.size() ? hex_value(text[i + 1]) : -1;
        const int low = high >= 0 ? hex_value(text[i + 2]) : -1;
        if (low >= 0) {
            out.push_back(char(high * 16 + low));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::optional<time_t> parsed_http_date(std::string_view text)
{
    // Only the fixed form every client of this century sends: "Sun, 06 Nov 1994 08:49:37 GMT".
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    text = trimmed(text);
    if (text.size() != 29 || text.substr(3, 2) != ", " || text.substr(25) != " GMT") return std::nullopt;
    const std::string fixed(text);
    char month[4] = {};
    struct tm t {};
    int consumed = 0;
    if (std::sscanf(fixed.c_str() + 5, "%2d %3s %4d %2d:%2d:%2d%n", &t.tm_mday, month, &t.tm_year, &t.tm_hour,
                    &t.tm_min, &t.tm_sec, &consumed) != 6 ||
        consumed != 20)
        return std::nullopt;
    const auto found = std::find_if(std::begin(months), std::end(months),
                                    [&](const char* name) { return std::string_view(name) == month; });
    if (found == std::end(months) || t.tm_mday < 1 || t.tm_mday > 31 || t.tm_hour > 23 || t.tm_min > 59 ||
        t.tm_sec > 60)
        return std::nullopt;
    t.tm_mon = int(found - std::begin(months));
    t.tm_year -= 1900;
    return ::timegm(&t);
}

std::string client_address(const http::request_header<>& request, const std::string& peer)
{
    const bool local = peer == "127.0.0.1" || peer == "::1" || peer.starts_with("::ffff:127.");
    if (!local) return peer;
    // One X-Real-IP, holding an address and nothing else, or the peer itself.
    if (request.count("X-Real-IP") != 1) return peer;
    const std::string_view named = trimmed(request.find("X-Real-IP")->value());
    boost::system::error_code error;
    const auto address = boost::asio::ip::make_address(named, error);
    return error ? peer : address.to_string();
}

Answer answer_request(const http::request_header<>& request, FileSource& files, time_t now)
{
    if (request.version() != 10 && request.version() != 11)
        return closing(error_answer(505, "Лише HTTP/1.x."));
    if (std::distance(request.begin(), request.end()) > MaxHeaderLines)
        return closing(error_answer(431, "Забагато заголовків."));
    // A request without its Host, or with two, is read differently by every proxy on the way.
    const size_t hosts = request.count(http::field::host);
    if (hosts > 1 || (hosts == 0 && request.version() == 11)) return closing(shared_error(400));
    // No request here has a body worth decoding, and guessing where a chunked one ends is how requests
    // get smuggled past a proxy.
    if (request.count(http::field::transfer_encoding) > 0) return closing(shared_error(400));
    if (const auto expect = request.find(http::field::expect);
        expect != request.end() && !same_nocase(trimmed(expect->value()), "100-continue"))
        return closing(error_answer(417, "Невідоме очікування."));
    const http::verb method = request.method();
    if (method != http::verb::get && method != http::verb::head) return error_answer(405, "Лише GET.");

    const std::optional<std::string_view> target = origin_form(request.target());
    if (!target || target->empty()) return closing(shared_error(400));
    const std::string path = percent_decoded(target->substr(0, target->find('?')));
    if (const Service service = service_at(path); service != Service::None) {
        Answer answer;
        answer.service = service;
        answer.target.assign(*target);
        return answer;
    }
    std::optional<ServedFile> file = files.find(path);
    if (!file) return shared_error(404);
    Answer answer;
    answer.body = std::move(file->body);
    answer.contentType = file->contentType;
    answer.lastModified = file->modified;
    answer.etag = std::move(file->etag);
    const auto ifNoneMatch = request.find(http::field::if_none_match);
    if (ifNoneMatch != request.end()) {
        if (etag_listed(ifNoneMatch->value(), answer.etag)) answer.status = 304;
    } else if (const auto since = request.find(http::field::if_modified_since); since != request.end()) {
        // A stamp of the current second may yet be shared by a later write: only a past one is trusted.
        const std::optional<time_t> stamp = parsed_http_date(since->value());
        if (stamp && file->modified <= *stamp && file->modified < now) answer.status = 304;
    }
    return answer;
}

Answer refusal(boost::system::error_code error, std::string_view received, bool requestLineDone)
{
    if (error == http::error::header_limit || error == http::error::buffer_overflow) {
        // Where the request line alone is too long, the URL is.
        return closing(requestLineDone ? error_answer(431, "Задовгі заголовки.")
                                       : error_answer(414, "Задовгий запит."));
    }
    if (error == http::error::body_limit) return closing(error_answer(413, "Задовгий запит."));
    if (error == http::error::bad_version) {
        // "HTTP/2.0" is a version, just not ours.
        const size_t version = received.find(" HTTP/");
        const size_t lineEnd = received.find('\r');
        if (version != std::string_view::npos && version < lineEnd && version + 7 < received.size() &&
            received[version + 6] >= '0' && received[version + 6] <= '9' && received[version + 6] != '1')
            return closing(error_answer(505, "Лише HTTP/1.x."));
    }
    return closing(shared_error(400));
}

Response make_response(const Answer& answer, unsigned version, bool keepAlive, bool head, time_t now)
{
    // Written as text in one go: every answer has the same few fields, and most go out in one write.
    Response response;
    std::string& out = response.head;
    out.reserve(256);
    out += version == 10 ? "HTTP/1.0 " : "HTTP/1.1 ";
    out += std::to_string(answer.status);
    out += ' ';
    out += http::obsolete_reason(http::int_to_status(unsigned(answer.status)));
    // The date changes once a second; formatting it for every response would be most of the work.
    thread_local time_t dated = -1;
    thread_local std::string date;
    if (now != dated) {
        dated = now;
        date = http_date(now);
    }
    out += "\r\nDate: ";
    out += date;
    if (answer.status == 405) out += "\r\nAllow: GET, HEAD";
    if (answer.lastModified) {
        const time_t stamp = std::min(*answer.lastModified, now);
        thread_local time_t formatted = -1;
        thread_local std::string text;
        if (stamp != formatted) {
            formatted = stamp;
            text = http_date(stamp);
        }
        out += "\r\nLast-Modified: ";
        out += text;
    }
    if (!answer.etag.empty()) {
        out += "\r\nETag: ";
        out += answer.etag;
    }
    // Clients poll the same URLs for changes: no cache may answer for the server.
    out += "\r\nCache-Control: no-cache";
    // Every response says whether the connection stays open, so a client never has to guess.
    out += keepAlive && !answer.close ? "\r\nConnection: keep-alive" : "\r\nConnection: close";
    if (answer.status != 304) {
        const size_t size = answer.body ? answer.body->size() : 0;
        out += "\r\nContent-Type: ";
        out += answer.contentType;
        out += "\r\nContent-Length: ";
        out += std::to_string(size);
        if (!head) {
            response.body = answer.body;
            response.bodyBytes = size;
        }
    }
    out += "\r\n\r\n";
    return response;
}

} // namespace trevonia::server
