#include "outcome/records.h"

#include "players/data_paths.h"
#include "players/record_file.h"
#include "players/slot.h"

namespace trevonia {

QString table_file(const QString& programFolder)
{
    return data_folder(programFolder) + QStringLiteral("tables/table.dat");
}

QList<RecordRow> parse_table_file(const QString& text)
{
    QList<RecordRow> rows;
    for (int n = 0; n < RecordRows; ++n) {
        const QString record = text.mid(n * RecordEntryLength, RecordEntryLength);
        const int score = leading_number(record.mid(30, 6).trimmed());
        rows.append({record.left(30).trimmed(), qBound(-32768, score, 32767)});
    }
    return rows;
}

QString format_table_file(const QList<RecordRow>& rows)
{
    QString text;
    for (int n = 0; n < RecordRows; ++n) {
        const RecordRow row = n < rows.size() ? rows[n] : RecordRow{};
        text += left_aligned(row.name, 30) + left_aligned(number_text(row.score), 6);
    }
    return text;
}

void Records::Read_Records(const QString& programFolder)
{
    rows = parse_table_file(read_record_file(table_file(programFolder)));
}

bool Records::Write_Records(const QString& programFolder, QString* error) const
{
    return write_record_file(table_file(programFolder), format_table_file(rows), error);
}

bool Records::Parse_Server_Records(const QString& reply)
{
    const auto parsed = parse_records_text(reply);
    if (!parsed) return false;
    rows = *parsed;
    return true;
}

} // namespace trevonia
