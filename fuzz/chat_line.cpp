// A chat line as the server receives it: a line that reads is written back the same way.
#include "net/chat_line.h"
#include "fuzz/fuzz_check.h"

using namespace trevonia;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<ChatLine> line = parse_chat_line(fuzz::text_of(data, size));
    if (!line) return 0;
    FUZZ_CHECK(line->gameType >= 0 && line->gameType <= 9 && line->seat >= 0 && line->seat <= 9);
    FUZZ_CHECK(line->gameCode.size() == 8 && line->chatKey.size() == 3);
    FUZZ_CHECK(!line->sender.contains(QStringLiteral("*1*")));
    const std::optional<ChatLine> again = parse_chat_line(build_chat_line(*line));
    FUZZ_CHECK(again && again->gameType == line->gameType && again->seat == line->seat &&
               again->gameCode == line->gameCode && again->chatKey == line->chatKey &&
               again->sender == line->sender && again->text == line->text);
    FUZZ_CHECK(chat_page_name(line->gameCode, line->chatKey).size() == 16);
    return 0;
}
