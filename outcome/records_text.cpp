/*
 * Converts the records table to and from the server's delimited text, and finds and makes a new
 * score's place in a list of rows. The text functions always deal in ten name and score pairs.
 */
#include "outcome/records_text.h"

#include <QRegularExpression>
#include <cmath>

namespace trevonia {

namespace {
const QString Delimiter = QStringLiteral(">*<");
constexpr int Fields = 2 * RecordRows;

// A score field: its leading decimal number, halves to the even neighbour; 0 when there is none.
std::optional<int> score_of(const QString& field)
{
    // Only a sign, digits and an optional fraction are taken, so "12.5 pts" reads 12.5 and rounds
    // to 12, while "abc" or ".5" read 0.
    static const QRegularExpression leading(QStringLiteral("^[+-]?[0-9]+(\\.[0-9]*)?"));
    const QRegularExpressionMatch match = leading.match(field);
    if (!match.hasMatch()) return 0;
    const double value = std::nearbyint(match.captured().toDouble());
    if (value < -32768 || value > 32767) return std::nullopt;
    return int(value);
}
} // namespace

QString build_records_text(const QList<RecordRow>& rows)
{
    QString text = Delimiter;
    for (int i = 0; i < RecordRows; ++i) {
        const RecordRow row = i < rows.size() ? rows.at(i) : RecordRow{};
        QString name = row.name;
        name.replace(Delimiter, QStringLiteral("> <"));
        text += name + Delimiter + QString::number(row.score) + Delimiter;
    }
    return text;
}

std::optional<QList<RecordRow>> parse_records_text(const QString& text)
{
    // The first delimiter is taken to open the text; each next one is searched after the previous.
    qsizetype positions[Fields + 1];
    positions[0] = 0;
    for (int k = 1; k <= Fields; ++k) {
        // Each search starts past the previous delimiter, so one ">*<" is never counted twice;
        // text after the last needed delimiter is ignored.
        positions[k] = text.indexOf(Delimiter, positions[k - 1] + Delimiter.size());
        if (positions[k] < 0) return std::nullopt;
    }
    QList<RecordRow> rows;
    for (int k = 0; k < Fields; k += 2) {
        auto fieldAt = [&](int i) {
            const qsizetype start = positions[i] + Delimiter.size();
            return text.mid(start, positions[i + 1] - start).trimmed();
        };
        const std::optional<int> score = score_of(fieldAt(k + 1));
        if (!score) return std::nullopt;
        rows.append(RecordRow{fieldAt(k), *score});
    }
    return rows;
}

QList<RecordRow> blank_records()
{
    return QList<RecordRow>(RecordRows);
}

int find_record_place(const QList<RecordRow>& rows, int score)
{
    for (int i = 0; i < RecordRows && i < rows.size(); ++i) {
        // Equal scores do not push a row down, so a new score goes below its equals; only the rows
        // present are checked.
        if (rows.at(i).score < score) return i + 1;
    }
    return 0;
}

void insert_record(QList<RecordRow>& rows, int place, const RecordRow& row)
{
    if (place < 1 || place > RecordRows) return;
    // Padding first lets a place past the end of a short list land at its own index before the
    // list is cut back to ten.
    while (rows.size() < RecordRows)
        rows.append(RecordRow{});
    rows.insert(place - 1, row);
    rows.resize(RecordRows);
}

} // namespace trevonia
