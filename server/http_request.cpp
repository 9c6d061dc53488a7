/*
 * Parses one HTTP/1.x request head from a buffer that may hold only part of it. parse_request
 * returns a default ParseResult while the head or the declared body is incomplete. It returns an
 * Error carrying the status to answer, or Complete with the number of bytes the request takes,
 * body included. Headers are read line by line within size and line-count limits. Only Connection,
 * Content-Length and Transfer-Encoding are interpreted, and a body is skipped, never returned.
 */
#include "server/http_request.h"

#include <charconv>

namespace trevonia::server {

namespace {

bool is_token_char(char c)
{
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    // These are the punctuation marks allowed in a token besides letters and digits.
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool is_token(std::string_view text)
{
    if (text.empty()) return false;
    for (char c : text)
        if (!is_token_char(c)) return false;
    return true;
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool same_name(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// "Connection: keep-alive, Upgrade" holds a list of tokens.
bool has_token(std::string_view list, std::string_view token)
{
    while (!list.empty()) {
        const size_t comma = list.find(',');
        // A list with no comma is checked once as a whole, because substr with npos takes the
        // rest; "keep-alive, Upgrade" matches "upgrade" on the second pass.
        if (same_name(trimmed(list.substr(0, comma)), token)) return true;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

int hex_value(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The next line of `input` from `from`, without its line end; npos in `next` when no line end came yet.
struct Line {
    std::string_view text;
    size_t next = std::string_view::npos;
};

Line line_at(std::string_view input, size_t from)
{
    const size_t end = input.find('\n', from);
    // With no newline yet, the default Line, whose next is npos, tells the caller to wait for
    // more.
    if (end == std::string_view::npos) return {};
    std::string_view text = input.substr(from, end - from);
    // A bare LF also ends a line, and a CR just before it is dropped.
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    return {text, end + 1};
}

ParseResult error(int status)
{
    ParseResult result;
    result.status = ParseStatus::Error;
    result.errorStatus = status;
    return result;
}

// "GET /path HTTP/1.1": 0 when good, else the status to answer.
int parse_request_line(std::string_view line, HttpRequest& request, int& minorVersion)
{
    const size_t first = line.find(' ');
    const size_t last = line.rfind(' ');
    // At least two spaces are needed; splitting at the first and last space leaves any other space
    // inside the target, which the loop below rejects.
    if (first == std::string_view::npos || first == last) return 400;
    const std::string_view method = line.substr(0, first);
    const std::string_view target = line.substr(first + 1, last - first - 1);
    const std::string_view version = line.substr(last + 1);
    if (!is_token(method) || target.empty() || target.front() != '/') return 400;
    for (char c : target)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return 400;
    if (version.size() != 8 || version.substr(0, 5) != "HTTP/" || version[6] != '.' || version[5] < '0' ||
        version[5] > '9' || version[7] < '0' || version[7] > '9')
        return 400;
    // A major version other than 1 is well formed but unsupported, hence 505 rather than 400.
    if (version[5] != '1') return 505;
    minorVersion = version[7] - '0';
    request.method.assign(method);
    request.target.assign(target);
    // The query is cut off before decoding, so an encoded %3F stays part of the path.
    request.path = percent_decoded(target.substr(0, target.find('?')));
    return 0;
}

} // namespace

std::string percent_decoded(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The test i + 2 < size makes sure both hex digits exist; a malformed escape such as
        // "%zz", or a "%4" at the end, is copied unchanged.
        const int high = text[i] == '%' && i + 2 < text.size() ? hex_value(text[i + 1]) : -1;
        const int low = high >= 0 ? hex_value(text[i + 2]) : -1;
        if (low >= 0) {
            // For example, "%2F" gives 2 * 16 + 15 = 47, the '/'.
            out.push_back(char(high * 16 + low));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

ParseResult parse_request(std::string_view input, HttpRequest& request)
{
    // Empty lines before a request are allowed, and some clients send one after a body.
    size_t start = 0;
    while (start < input.size() && (input[start] == '\r' || input[start] == '\n'))
        ++start;
    const Line requestLine = line_at(input, start);
    if (requestLine.next == std::string_view::npos)
        return input.size() - start > MaxRequestLine ? error(414) : ParseResult{};
    if (requestLine.text.size() > MaxRequestLine) return error(414);
    int minorVersion = 1;
    if (const int status = parse_request_line(requestLine.text, request, minorVersion)) return error(status);

    bool close = false;
    bool keepAlive = false;
    bool hasLength = false;
    size_t length = 0;
    size_t at = requestLine.next;
    for (int lines = 0;; ++lines) {
        const Line header = line_at(input, at);
        if (header.next == std::string_view::npos)
            return input.size() - requestLine.next > MaxHeaderBytes ? error(431) : ParseResult{};
        // `lines` counts the lines before this one, so at most MaxHeaderLines headers fit before
        // the empty line; one header more makes that empty line fail.
        if (header.next - requestLine.next > MaxHeaderBytes || lines > MaxHeaderLines) return error(431);
        at = header.next;
        // The empty line ends the head, and `at` already points past it, at the body.
        if (header.text.empty()) break;
        const size_t colon = header.text.find(':');
        if (colon == std::string_view::npos || !is_token(header.text.substr(0, colon))) return error(400);
        const std::string_view name = header.text.substr(0, colon);
        const std::string_view value = trimmed(header.text.substr(colon + 1));
        if (same_name(name, "Connection")) {
            close = close || has_token(value, "close");
            keepAlive = keepAlive || has_token(value, "keep-alive");
        } else if (same_name(name, "Content-Length")) {
            size_t n = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            // The value must be digits only, because from_chars on an unsigned type rejects signs
            // and out-of-range numbers; a repeated Content-Length passes only with the same
            // number.
            if (ec != std::errc() || end != value.data() + value.size() || value.empty() ||
                (hasLength && n != length))
                return error(400);
            hasLength = true;
            length = n;
        } else if (same_name(name, "Transfer-Encoding")) {
            // No request here has a body worth decoding, and guessing where a chunked one ends is how
            // requests get smuggled.
            return error(400);
        }
    }
    // A larger declared body is refused before any of it is waited for.
    if (length > MaxSkippedBody) return error(413);
    if (input.size() - at < length) return {};
    // HTTP/1.1 and later keep the connection unless told to close; HTTP/1.0 closes it unless
    // keep-alive is asked for.
    request.keepAlive = minorVersion >= 1 ? !close : keepAlive && !close;
    ParseResult result;
    result.status = ParseStatus::Complete;
    // `at` counts from the buffer's start, so a 60-byte head, any leading blank lines included,
    // with Content-Length 10 consumes 70.
    result.consumed = at + length;
    return result;
}

} // namespace trevonia::server
