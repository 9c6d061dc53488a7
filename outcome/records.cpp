/*
 * Reads, checks and writes the local records table as fixed-width text and keeps its ten rows in a
 * Records object. Every read goes through read_table, which turns an unreadable file into a
 * damaged blank table. Both writing methods reread the file under its lock and refuse to write
 * over a damaged one, so a bad file stays as it is until the player mends or removes it.
 */
#include "outcome/records.h"

#include "game/data_paths.h"
#include "game/file_fields.h"
#include "game/state_text.h"
#include "players/file_lock.h"

namespace trevonia {

namespace {

TableFile read_table(const QString& programFolder)
{
    // Any state but Unreadable is parsed, and an empty text parses as ten blank rows that are not
    // damaged.
    const RecordFileText file = read_record_file(table_file(programFolder));
    if (file.state != FileState::Unreadable) return parse_table_file(file.text);
    TableFile table;
    table.damaged = true;
    return table;
}

} // namespace

QString table_file(const QString& programFolder)
{
    return data_folder(programFolder) + QStringLiteral("tables/table.dat");
}

TableFile parse_table_file(const QString& text)
{
    TableFile table;
    // The text must be whole records and no more than ten: 72 characters give two records and
    // eight blank rows, while 40 or 396 mark the whole table damaged.
    if (text.size() % RecordEntryLength != 0 || text.size() > RecordRows * RecordEntryLength) {
        table.damaged = true;
        return table;
    }
    for (int n = 0; n < text.size() / RecordEntryLength; ++n) {
        const QString record = text.mid(n * RecordEntryLength, RecordEntryLength);
        if (record.trimmed().isEmpty()) continue;
        const QString name = record.left(30);
        const std::optional<int> score = number_field(record.mid(30, 6).trimmed(), -32768, 32767);
        // A bad record only blanks its own row and flags the table; the records after it are still
        // read. The name is checked before it is trimmed.
        if (!is_plain_text(name) || !score) {
            table.damaged = true;
            continue;
        }
        table.rows[n] = {name.trimmed(), *score};
    }
    return table;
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

FileWarning damaged_table(const QString& programFolder)
{
    return {QStringLiteral("Файл рекордів %1 пошкоджено!").arg(shown_path(table_file(programFolder))),
            QStringLiteral("Нові рекорди не записуватимуться, доки його не виправлять або не видалять.")};
}

bool Records::Read_Records(const QString& programFolder)
{
    const TableFile table = read_table(programFolder);
    // The rows are replaced even when the table is damaged, so the caller can show what could be
    // read.
    rows = table.rows;
    return !table.damaged;
}

bool Records::Write_Records(const QString& programFolder, QString* error) const
{
    const QString path = table_file(programFolder);
    return with_file_lock(
        path,
        [&] {
            if (read_table(programFolder).damaged) {
                if (error) *error = kept_file_error(path);
                return false;
            }
            // The in-memory rows are written as they are, not merged with what is on disk.
            return write_record_file(path, format_table_file(rows), error);
        },
        error);
}

TableEntry Records::Enter_Record(const QString& programFolder, const QString& name, int score)
{
    const QString path = table_file(programFolder);
    TableEntry entry;
    with_file_lock(
        path,
        [&] {
            const TableFile table = read_table(programFolder);
            rows = table.rows;
            // A table that cannot be read is never written over, so the game takes no place in it.
            entry.damaged = table.damaged;
            if (table.damaged) return false;
            entry.place = Find_Record_Place(score);
            if (entry.place == 0) return true;
            Insert_Record(entry.place, name, score);
            return write_record_file(path, format_table_file(rows), &entry.error);
        },
        &entry.error);
    return entry;
}

bool Records::Parse_Server_Records(const QString& reply)
{
    const auto parsed = parse_records_text(reply);
    if (!parsed) return false;
    rows = *parsed;
    return true;
}

} // namespace trevonia
