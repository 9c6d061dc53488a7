// The `Code` value of a request target: a value that decodes holds only text bytes within the limit,
// and its text gives back exactly those bytes.
#include "server/query_code.h"
#include "fuzz/fuzz_check.h"

using namespace trevonia;
using namespace trevonia::server;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    // The first byte picks the limit: those of the server's three requests, or a small one.
    const int limits[] = {400, 2000, 400, data[0] / 4};
    const int maxBytes = limits[data[0] % 4];
    const std::string target(reinterpret_cast<const char*>(data) + 1, size - 1);
    const CodeValue code = code_from_target(target, maxBytes);
    if (!code.text) {
        FUZZ_CHECK(code.bytes.isEmpty());
        return 0;
    }
    FUZZ_CHECK(code.bytes.size() <= maxBytes);
    for (char c : code.bytes) {
        const auto b = static_cast<unsigned char>(c);
        FUZZ_CHECK(b >= 0x20 && b != 0x7F && b != 0x98);
    }
    FUZZ_CHECK(to1251(*code.text) == code.bytes);
    return 0;
}
