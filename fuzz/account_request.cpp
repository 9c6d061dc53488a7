// The account request as the server receives it: a request that reads is written back the same way.
#include "fuzz/fuzz_check.h"
#include "net/account_text.h"

using namespace trevonia;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Input that does not parse is skipped, so the bounds below are promised only for requests the
    // parser accepts.
    const std::optional<AccountRequest> request = parse_account_request(fuzz::text_of(data, size));
    if (!request) return 0;
    FUZZ_CHECK(request->gameType >= 0 && request->gameType <= 9);
    FUZZ_CHECK(request->points >= 0 && request->points <= 999 && request->playerCode.size() == 8);
    FUZZ_CHECK(!request->login.contains(QStringLiteral("*1*")));
    // Round trip: the text built from the parsed request must parse again and give back every
    // field compared here, the operation included.
    const std::optional<AccountRequest> again = parse_account_request(build_account_request(*request));
    FUZZ_CHECK(again && again->gameType == request->gameType && again->operation == request->operation &&
               again->playerCode == request->playerCode && again->points == request->points &&
               again->login == request->login && again->password == request->password);
    return 0;
}
