/*
 * Two ways of writing text into a request address, both through windows-1251 bytes. Encode_Url
 * escapes only the listed Cyrillic letters and copies the rest. wire_encoded escapes every byte
 * that is not an ASCII letter or digit, and refuses text that windows-1251 cannot hold.
 */
#include "net/url_encoding.h"

#include "game/text1251.h"

namespace trevonia {

namespace {

bool encoded_by_Encode_Url(QChar c)
{
    const char16_t u = c.unicode();
    // А..я, then Ё ё Є є І і Ї ї.
    return (u >= u'\u0410' && u <= u'\u044F') || u == u'\u0401' || u == u'\u0451' || u == u'\u0404' ||
           u == u'\u0454' || u == u'\u0406' || u == u'\u0456' || u == u'\u0407' || u == u'\u0457';
}

void append_escape(QString& out, unsigned char byte)
{
    static const char hex[] = "0123456789ABCDEF";
    out += QLatin1Char('%');
    // The high nibble, then the low one: byte 0xD7 gives 'D' (13) and '7', written as "%D7".
    out += QLatin1Char(hex[byte >> 4]);
    out += QLatin1Char(hex[byte & 0xF]);
}

bool ascii_alnum(unsigned char b)
{
    return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

} // namespace

QString Encode_Url(const QString& text)
{
    QString out;
    // Three characters per input character is the most an escape can take.
    out.reserve(text.size() * 3);
    for (QChar c : text) {
        if (encoded_by_Encode_Url(c))
            append_escape(out, static_cast<unsigned char>(to1251(QString(c)).at(0)));
        else
            out += c;
    }
    return out;
}

std::optional<QString> wire_encoded(const QString& text)
{
    // Checked before converting, so text that windows-1251 cannot hold gives nullopt and no
    // address at all.
    if (!fits1251(text)) return std::nullopt;
    const QByteArray bytes = to1251(text);
    QString out;
    out.reserve(bytes.size() * 3);
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // A space, byte 0x20, becomes "%20", while "a" is copied as it is.
        if (ascii_alnum(b))
            out += QLatin1Char(c);
        else
            append_escape(out, b);
    }
    return out;
}

} // namespace trevonia
