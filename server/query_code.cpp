#include "server/query_code.h"

#include "game/text1251.h"

#include <algorithm>

namespace trevonia::server {

namespace {

int hex_value(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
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
        if (target.compare(start, 5, "Code=") == 0 && end >= start + 5) {
            // Decoded in place: one allocation for the whole value.
            QByteArray bytes(qsizetype(std::min(end - start - 5, size_t(maxBytes) + 1)), Qt::Uninitialized);
            char* out = bytes.data();
            qsizetype length = 0;
            for (size_t i = start + 5; i < end; ++i) {
                char c = target[i];
                if (c == '%') {
                    const int high = i + 2 < end ? hex_value(target[i + 1]) : -1;
                    const int low = i + 2 < end ? hex_value(target[i + 2]) : -1;
                    if (high < 0 || low < 0) {
                        result.error = CodeError::BadEscape;
                        return result;
                    }
                    c = char(high * 16 + low);
                    i += 2;
                } else if (c == '+') {
                    c = ' ';
                }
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
