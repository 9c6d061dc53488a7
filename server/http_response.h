#pragma once
// The bytes of one HTTP/1.1 response.
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace trevonia::server {

struct Reply;

// A response whose body lives elsewhere (a cached file, a Reply) for as long as it is being written out.
struct ResponseView {
    int status = 200;
    std::string_view contentType;
    std::string_view body;
    std::optional<time_t> lastModified;
};

ResponseView view_of(const Reply& reply);

// The Date header's value, formatted again only when the second changes.
class DateHeader {
public:
    std::string_view now();

private:
    time_t second_ = -1;
    std::string text_;
};

// Appends the status line, the headers and, unless `headOnly`, the body. Every response says whether the
// connection stays open, so a client never has to guess.
void append_response(std::string& out, const ResponseView& response, bool headOnly, bool keepAlive,
                     std::string_view date);

const char* reason_phrase(int status);

} // namespace trevonia::server
