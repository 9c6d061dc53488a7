#pragma once
// What a parsed request is answered with, apart from the socket: the checks every request passes, the
// route (a public file or a worker's service), conditional GETs, and the response that goes out. Also
// what a request the parser refused is answered with.
#include <boost/beast/http.hpp>

#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace trevonia::server {

namespace http = boost::beast::http;

// The whole request line and header section; the longest `Code` a client sends fits with room to spare.
inline constexpr size_t HeaderLimit = 8192;
inline constexpr int MaxHeaderLines = 100;
// Bodies are never read by any handler; a small one is skipped so the connection stays usable.
inline constexpr size_t BodyLimit = 64 * 1024;

// A response body shared by everyone writing it out: a cached file is never copied per client.
using SharedText = std::shared_ptr<const std::string>;

// The limits every request is read under.
template <class Parser> void set_limits(Parser& parser)
{
    parser.header_limit(std::uint32_t(HeaderLimit));
    parser.body_limit(BodyLimit);
}

struct ServedFile {
    SharedText body;
    std::string_view contentType;
    time_t modified = 0;
    std::string etag; // quoted, strong: it changes with every write, even within one second
};

// The public files as they lie on disk now.
class FileSource {
public:
    // `urlPath` is the decoded path; empty when it names no public file.
    virtual std::optional<ServedFile> find(const std::string& urlPath) = 0;

protected:
    ~FileSource() = default;
};

// The requests that write files: "/info.php", "/add_msg.php" and "/vembo/account.php".
enum class Service { None, StateUpload, ChatLine, Account };
Service service_at(const std::string& path);

struct Answer {
    int status = 200;
    SharedText body;
    std::string_view contentType;
    std::optional<time_t> lastModified;
    std::string etag;
    bool close = false;              // the connection cannot go on after this one
    Service service = Service::None; // a worker answers instead, from `target`
    std::string target;              // origin form: path and query as sent
};

// The address a request comes from, for the limits kept per address: the peer's, or, for a peer on this
// machine (the TLS front in a real deployment), the one the front names in X-Real-IP.
std::string client_address(const http::request_header<>& request, const std::string& peer);

// The route of a request whose header has come whole, or the error page it gets.
Answer answer_request(const http::request_header<>& request, FileSource& files, time_t now);

// The page for a request the parser refused: `received` is what is left unparsed of it, and
// `requestLineDone` tells a request line that never ended from a header section too long.
Answer refusal(boost::system::error_code error, std::string_view received, bool requestLineDone);

// An error page: its first character is "<", which the game takes for "no reply".
Answer error_answer(int status, const std::string& message);

// A response as it goes out: the status line and header as text, then `bodyBytes` of the shared body
// (none for HEAD or 304).
struct Response {
    std::string head;
    SharedText body;
    size_t bodyBytes = 0;
};

// The response as it goes out. Last-Modified is never later than Date, as a chat page may carry a stamp
// a second or two ahead; its ETag still tells every change apart.
Response make_response(const Answer& answer, unsigned version, bool keepAlive, bool head, time_t now);

// "%41" becomes "A"; a '%' not followed by two hex digits stays as it is.
std::string percent_decoded(std::string_view text);

// The "HTTP-date" form; nullopt for text that is not one.
std::optional<time_t> parsed_http_date(std::string_view text);

} // namespace trevonia::server
