// A connection's input as the server reads it: requests one after another through Beast's parser with
// the server's limits, each turned into the response that goes out. Whatever comes, the answer is one
// of the server's, and it never says more than it may.
#include "fuzz/fuzz_check.h"
#include "server/request_handling.h"

#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/http/string_body.hpp>

using namespace trevonia::server;

namespace {

// Two files of the data folder, one of them written in the current second.
class Files final : public FileSource {
public:
    std::optional<ServedFile> find(const std::string& urlPath) override
    {
        static const SharedText state = std::make_shared<const std::string>("501 state text");
        if (urlPath == "/internet/two/AB12CD34.inf")
            return ServedFile{state, "text/plain", Now - 100, "\"a-1\""};
        if (urlPath == "/none.html") return ServedFile{state, "text/html", Now + 2, "\"b-2\""};
        return std::nullopt;
    }
    static constexpr time_t Now = 1797121807;
};

bool is_known_status(unsigned status)
{
    for (unsigned known : {200u, 304u, 400u, 404u, 405u, 413u, 414u, 417u, 431u, 505u})
        if (status == known) return true;
    return false;
}

void check_response(const Answer& answer, bool head)
{
    // As a client reads it: one whole response, nothing before or after it.
    const Response out = make_response(answer, 11, true, head, Files::Now);
    std::string wire = out.head;
    if (out.bodyBytes > 0) wire.append(out.body->data(), out.bodyBytes);
    http::response_parser<http::string_body> parser;
    parser.skip(head);
    parser.eager(true);
    boost::system::error_code error;
    const size_t used = parser.put(boost::asio::buffer(wire), error);
    FUZZ_CHECK(!error && parser.is_done() && used == wire.size());
    const http::response<http::string_body>& response = parser.get();
    FUZZ_CHECK(is_known_status(response.result_int()));
    FUZZ_CHECK(response.count(http::field::date) == 1);
    if (const auto stamp = response.find(http::field::last_modified); stamp != response.end()) {
        const std::optional<time_t> when = parsed_http_date(stamp->value());
        FUZZ_CHECK(when && *when <= Files::Now);
    }
    FUZZ_CHECK((response.result_int() == 405) == (response.count(http::field::allow) == 1));
    if (response.result_int() == 304) {
        FUZZ_CHECK(response.body().size() == 0 && response.count(http::field::content_length) == 0);
        FUZZ_CHECK(response.count(http::field::etag) == 1);
        return;
    }
    const size_t size = answer.body ? answer.body->size() : 0;
    FUZZ_CHECK(response[http::field::content_length] == std::to_string(size));
    FUZZ_CHECK(response.body().size() == (head ? 0 : size));
    // An error is a page the game takes for "no reply".
    if (response.result_int() >= 400) FUZZ_CHECK(size > 0 && answer.body->front() == '<');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    Files files;
    while (!input.empty()) {
        http::request_parser<http::empty_body> parser;
        set_limits(parser);
        parser.eager(false);
        boost::system::error_code error;
        size_t used = 0;
        while (!parser.is_header_done()) {
            const size_t n = parser.put(boost::asio::buffer(input.data() + used, input.size() - used), error);
            used += n;
            if (error || n == 0) break;
        }
        if (error == http::error::need_more) break;
        if (error) {
            const Answer answer = refusal(error, input.substr(used), !parser.get().target().empty());
            FUZZ_CHECK(answer.close && answer.service == Service::None);
            check_response(answer, false);
            break;
        }
        if (!parser.is_header_done()) break;
        const auto& request = parser.get();
        const Answer answer = answer_request(request.base(), files, Files::Now);
        if (answer.service != Service::None) {
            // A worker answers from the target, which is the path and query as sent, never a host.
            FUZZ_CHECK(!answer.target.empty() && answer.target.front() == '/');
            FUZZ_CHECK(service_at(percent_decoded(answer.target.substr(0, answer.target.find('?')))) ==
                       answer.service);
        } else {
            check_response(answer, request.method() == http::verb::head);
        }
        // A body ends the sequence: the parser here keeps none of it.
        if (answer.close || !parser.is_done()) break;
        input.remove_prefix(used);
    }
    return 0;
}
