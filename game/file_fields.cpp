#include "game/file_fields.h"

#include <QDate>
#include <QTime>

namespace trevonia {

bool is_plain_text(QStringView text)
{
    for (QChar c : text) {
        // Most of a name or an address is ASCII, where the control characters are known without a lookup.
        const char16_t u = c.unicode();
        if (u < 0x7F) {
            if (u < 0x20) return false;
            continue;
        }
        if (c.category() == QChar::Other_Control || c == QChar::ReplacementCharacter) return false;
    }
    return true;
}

bool is_code_field(QStringView text, int length)
{
    if (text.size() != length) return false;
    for (QChar c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'))) return false;
    return true;
}

namespace {

// The value of the ASCII digits text[from, from + count), or -1 when any is something else. The game
// server reads every field of every upload with these, so they stay clear of regular expressions.
int digits_at(QStringView text, qsizetype from, qsizetype count)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

} // namespace

bool is_date_field(QStringView text)
{
    if (text.size() != 10 || text[2] != u'.' || text[5] != u'.') return false;
    const int day = digits_at(text, 0, 2), month = digits_at(text, 3, 2), year = digits_at(text, 6, 4);
    return day >= 0 && month >= 0 && year >= 0 && QDate(year, month, day).isValid();
}

bool is_time_field(QStringView text)
{
    if (text.size() != 8 || text[2] != u':' || text[5] != u':') return false;
    const int hour = digits_at(text, 0, 2), minute = digits_at(text, 3, 2), second = digits_at(text, 6, 2);
    return hour >= 0 && minute >= 0 && second >= 0 && QTime(hour, minute, second).isValid();
}

std::optional<int> number_field(QStringView text, int lowest, int highest)
{
    // Nine digits at most, so the value always fits before the bounds are checked; nothing else, not
    // even a trailing line break.
    const qsizetype sign = text.startsWith(u'-') ? 1 : 0;
    const qsizetype count = text.size() - sign;
    if (count < 1 || count > 9) return std::nullopt;
    const int magnitude = digits_at(text, sign, count);
    if (magnitude < 0) return std::nullopt;
    const int value = sign ? -magnitude : magnitude;
    if (value < lowest || value > highest) return std::nullopt;
    return value;
}

QString right_aligned(const QString& text, int width)
{
    return text.left(width).rightJustified(width, u' ');
}

QString left_aligned(const QString& text, int width)
{
    return text.left(width).leftJustified(width, u' ');
}

QString number_text(int value)
{
    return value < 0 ? QString::number(value) : QStringLiteral(" %1").arg(value);
}

int leading_number(QStringView text)
{
    int i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    long long value = 0;
    int digits = 0;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
        value = value * 10 + text[i++].digitValue();
        if (value > 1000000000) value = 1000000000;
        ++digits;
    }
    if (digits == 0) return 0;
    return static_cast<int>(negative ? -value : value);
}

} // namespace trevonia
