/*
 * Writes HTTP/1.1 responses into an output string. view_of points a ResponseView at a Reply, which
 * the caller keeps alive while the bytes are built. append_response emits the status line, the
 * fixed headers and the body, taking the Date text from a DateHeader that formats again only when
 * the clock's second changes.
 */
#include "server/http_response.h"

#include "server/reply.h"

#include <charconv>

namespace trevonia::server {

ResponseView view_of(const Reply& reply)
{
    return {reply.status, reply.contentType, reply.body, reply.lastModified};
}

// Returns a view into text_, which holds until a call in a later second formats it again.
std::string_view DateHeader::now()
{
    const time_t second = ::time(nullptr);
    if (second != second_) {
        second_ = second;
        text_ = http_date(second);
    }
    return text_;
}

const char* reason_phrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 409:
        return "Conflict";
    case 413:
        return "Payload Too Large";
    case 414:
        return "URI Too Long";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    case 505:
        return "HTTP Version Not Supported";
    default:
        // Codes not listed get a phrase by their class: 302 gives "OK", 418 "Bad Request", 502
        // "Internal Server Error".
        return status < 400 ? "OK" : status < 500 ? "Bad Request" : "Internal Server Error";
    }
}

void append_response(std::string& out, const ResponseView& response, bool headOnly, bool keepAlive,
                     std::string_view date)
{
    // Any 64-bit size_t takes at most 20 decimal digits, so to_chars always fits here.
    char number[24];
    auto append_number = [&](size_t value) {
        const auto result = std::to_chars(number, number + sizeof number, value);
        out.append(number, result.ptr);
    };
    out.append("HTTP/1.1 ");
    append_number(size_t(response.status));
    out.push_back(' ');
    out.append(reason_phrase(response.status));
    out.append("\r\nDate: ");
    out.append(date);
    out.append("\r\nContent-Type: ");
    out.append(response.contentType);
    out.append("\r\nContent-Length: ");
    append_number(response.body.size());
    if (response.lastModified) {
        out.append("\r\nLast-Modified: ");
        // Most responses carry the stamp of the file served just before.
        thread_local time_t formatted = -1;
        thread_local std::string text;
        // The stamp starts at -1, so the first stamp a thread sees is formatted; later ones only
        // when they differ from the last.
        if (*response.lastModified != formatted) {
            formatted = *response.lastModified;
            text = http_date(formatted);
        }
        out.append(text);
    }
    // Clients poll the same URLs for changes: no cache may answer for the server.
    out.append("\r\nCache-Control: no-cache\r\nConnection: ");
    out.append(keepAlive ? "keep-alive\r\n\r\n" : "close\r\n\r\n");
    // A HEAD answer still states the Content-Length of the body it leaves out.
    if (!headOnly) out.append(response.body);
}

} // namespace trevonia::server
