#pragma once
// What a request handler answers, independent of how it goes out on the connection.
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace trevonia::server {

struct Reply {
    int status = 200;
    std::string body;
    std::string_view contentType = "text/plain; charset=utf-8"; // always a literal
    std::optional<time_t> lastModified;
};

// A short HTML page: its first character is "<", which the game takes for "no reply".
Reply error_page(int status, const std::string& message);
// The body of a request the game never reads.
Reply done_reply(const std::string& word = "OK");

// "Sun, 06 Nov 1994 08:49:37 GMT", independent of the locale.
std::string http_date(time_t when);

} // namespace trevonia::server
