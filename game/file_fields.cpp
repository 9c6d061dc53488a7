#include "game/file_fields.h"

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
    const int value = text.toInt();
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

int leading_number(const QString& text)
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
