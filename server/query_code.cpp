/*
 * Pulls the Code parameter out of a raw request target in one pass. It walks the &-separated pairs
 * after the first "?". At the first pair starting "Code=", it undoes "+" and percent escapes byte
 * by byte into a buffer, refusing bad escapes, disallowed bytes and overlong values, and then
 * turns the windows-1251 bytes into text.
 */
#include "server/query_code.h"

#include "game/text1251.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace trevonia::server {

namespace {

// Every upload's state comes almost wholly escaped: each byte is looked up, not worked out.
constexpr std::array<std::int8_t, 256> HexValues = [] {
    std::array<std::int8_t, 256> values{};
    values.fill(-1);
    for (int c = '0'; c <= '9'; ++c)
        values[size_t(c)] = std::int8_t(c - '0');
    for (int c = 'A'; c <= 'F'; ++c)
        values[size_t(c)] = values[size_t(c - 'A' + 'a')] = std::int8_t(c - 'A' + 10);
    return values;
}();

int hex_value(char c)
{
    return HexValues[static_cast<unsigned char>(c)];
}

bool is_text_byte(unsigned char b)
{
    return b >= 0x20 && b != 0x7F && b != 0x98;
}

} // namespace

CodeValue code_from_target(const std::string& target, int maxBytes)
{
    CodeValue result;
    const size_t question = target.find('?');
    if (question == std::string::npos) return result;
    size_t start = question + 1;
    while (start <= target.size()) {
        size_t end = target.find('&', start);
        if (end == std::string::npos) end = target.size();
        // Matches only at the start of a pair, so "XCode=1" is skipped, and the first Code pair
        // wins over any later ones.
        if (target.compare(start, 5, "Code=") == 0 && end >= start + 5) {
            // Decoded in place: one allocation for the whole value.
            QByteArray bytes(qsizetype(std::min(end - start - 5, size_t(maxBytes) + 1)), Qt::Uninitialized);
            char* out = bytes.data();
            qsizetype length = 0;
            const char* in = target.data();
            for (size_t i = start + 5; i < end; ++i) {
                char c = in[i];
                if (c == '%') {
                    const int high = i + 2 < end ? hex_value(in[i + 1]) : -1;
                    const int low = i + 2 < end ? hex_value(in[i + 2]) : -1;
                    // A missing or non-hex digit gives -1, which makes the OR negative; so "%4" at
                    // the end of the value counts as a bad escape.
                    if ((high | low) < 0) {
                        result.error = CodeError::BadEscape;
                        return result;
                    }
                    c = char(high * 16 + low);
                    i += 2;
                } else if (c == '+') {
                    c = ' ';
                }
                // Checked after decoding, so "%0A" is refused just like a raw control byte, while
                // "%2B" stays a "+".
                if (!is_text_byte(static_cast<unsigned char>(c))) {
                    result.error = CodeError::NotText;
                    return result;
                }
                out[length++] = c;
                if (length > maxBytes) {
                    result.error = CodeError::TooLong;
                    return result;
                }
            }
            bytes.truncate(length);
            result.text = from1251(bytes);
            result.bytes = bytes;
            return result;
        }
        start = end + 1;
    }
    return result;
}

} // namespace trevonia::server
