// A connection's input as the server reads it: requests one after another, each found whole in its own
// bytes, and never refused while only part of it has come.
#include "server/http_request.h"
#include "fuzz/fuzz_check.h"

using namespace trevonia::server;

namespace {

bool is_error_status(int status)
{
    return status == 400 || status == 413 || status == 414 || status == 431 || status == 505;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t at = 0;
    while (at < input.size()) {
        const std::string_view rest = input.substr(at);
        HttpRequest request;
        const ParseResult result = parse_request(rest, request);
        if (result.status == ParseStatus::Error) FUZZ_CHECK(is_error_status(result.errorStatus));
        if (result.status != ParseStatus::Complete) break;
        FUZZ_CHECK(result.consumed > 0 && result.consumed <= rest.size());
        FUZZ_CHECK(!request.target.empty() && request.target.front() == '/');
        FUZZ_CHECK(request.path == percent_decoded(request.target.substr(0, request.target.find('?'))));

        // The server reads in pieces: the request alone gives the same, and any piece of it waits.
        HttpRequest alone;
        const ParseResult whole = parse_request(rest.substr(0, result.consumed), alone);
        FUZZ_CHECK(whole.status == ParseStatus::Complete && whole.consumed == result.consumed);
        FUZZ_CHECK(alone.method == request.method && alone.target == request.target &&
                   alone.keepAlive == request.keepAlive);
        for (size_t cut = 0; cut < result.consumed; cut += 1 + result.consumed / 16) {
            HttpRequest partial;
            FUZZ_CHECK(parse_request(rest.substr(0, cut), partial).status == ParseStatus::Incomplete);
        }
        at += result.consumed;
    }
    return 0;
}
