/*
 * Checks for the text fields of the players' files: plain text, fixed-length codes, dates, times
 * and bounded whole numbers.
 */
#include "players/file_fields.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

namespace trevonia {

bool is_plain_text(const QString& text)
{
    for (QChar c : text)
        if (c.category() == QChar::Other_Control || c == QChar::ReplacementCharacter) return false;
    return true;
}

bool is_code_field(const QString& text, int length)
{
    if (text.size() != length) return false;
    for (QChar c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'))) return false;
    return true;
}

bool is_date_field(const QString& text)
{
    static const QRegularExpression layout(QStringLiteral("\\A[0-9]{2}\\.[0-9]{2}\\.[0-9]{4}\\z"));
    // The layout test alone would pass an impossible day of a real month, so QDate must accept the
    // text as well.
    return layout.match(text).hasMatch() && QDate::fromString(text, QStringLiteral("dd.MM.yyyy")).isValid();
}

bool is_time_field(const QString& text)
{
    static const QRegularExpression layout(QStringLiteral("\\A[0-9]{2}:[0-9]{2}:[0-9]{2}\\z"));
    return layout.match(text).hasMatch() && QTime::fromString(text, QStringLiteral("HH:mm:ss")).isValid();
}

std::optional<int> number_field(const QString& text, int lowest, int highest)
{
    // Nine digits at most, so the value always fits before the bounds are checked. \z, unlike $, lets
    // no trailing line break through.
    static const QRegularExpression digits(QStringLiteral("\\A-?[0-9]{1,9}\\z"));
    if (!digits.match(text).hasMatch()) return std::nullopt;
    // toInt cannot overflow here because nine digits stay below 2^31; "+5", " 5" and an empty text
    // are already refused.
    const int value = text.toInt();
    if (value < lowest || value > highest) return std::nullopt;
    return value;
}

} // namespace trevonia
