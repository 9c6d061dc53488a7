// The account file the game reads back from the server: each field ends at the first of its markers,
// and a file whose markers come in order holds exactly the fields read from it.
#include "fuzz/fuzz_check.h"
#include "net/account_text.h"

using namespace trevonia;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = fuzz::text_of(data, size);
    const AccountFile file = parse_account_file(text);
    FUZZ_CHECK(!file.login.contains(QStringLiteral("*1*")) &&
               !file.password.contains(QStringLiteral("*2*")) && !file.reply.contains(QStringLiteral("*3*")));
    const qsizetype m1 = text.indexOf(QStringLiteral("*1*"));
    const qsizetype m2 = text.indexOf(QStringLiteral("*2*"));
    const qsizetype m3 = text.indexOf(QStringLiteral("*3*"));
    if (m1 >= 0 && m2 >= m1 + 3 && m3 >= m2 + 3) FUZZ_CHECK(text.startsWith(build_account_file(file)));
    return 0;
}
