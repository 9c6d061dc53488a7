#pragma once
// One HTTP/1.x request read from the front of a connection's input, which may hold part of a request or
// several pipelined ones.
#include <cstddef>
#include <string>
#include <string_view>

namespace trevonia::server {

// Longest request line: the longest `Code` a client sends fits with room to spare.
inline constexpr size_t MaxRequestLine = 8192;
// Longest header section after the request line, and most header lines in it.
inline constexpr size_t MaxHeaderBytes = 8192;
inline constexpr int MaxHeaderLines = 100;
// Bodies are never read by any handler; a small one is skipped so the connection stays usable.
inline constexpr size_t MaxSkippedBody = 64 * 1024;

struct HttpRequest {
    std::string method;
    std::string target; // as sent, escapes and all: handlers decode the query themselves
    std::string path;   // the target before '?', percent-decoded ('+' stays)
    bool keepAlive = true;
    bool head() const { return method == "HEAD"; }
};

enum class ParseStatus {
    Incomplete, // wait for more bytes
    Complete,   // `request` filled, `consumed` bytes belong to it
    Error       // answer `errorStatus` and close the connection
};

struct ParseResult {
    ParseStatus status = ParseStatus::Incomplete;
    size_t consumed = 0;
    int errorStatus = 0; // 400, 413, 414, 431 or 505
};

// Parses the first request in `input`. Limits are checked on incomplete input too, so a client cannot
// make the server hold an endless request line or header section.
ParseResult parse_request(std::string_view input, HttpRequest& request);

// "%41" becomes "A"; a '%' not followed by two hex digits stays as it is.
std::string percent_decoded(std::string_view text);

} // namespace trevonia::server
