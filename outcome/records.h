#pragma once
// The in-memory records table and the local table file "table.dat" (ten records of 36 bytes).
#include "outcome/records_text.h"
#include "players/record_file.h"

namespace trevonia {

constexpr int RecordEntryLength = 36;

QString table_file(const QString& programFolder);

// The local table as read: always ten rows.
struct TableFile {
    QList<RecordRow> rows = blank_records();
    // Some record is no name and score, or the file is no table at all; such records read blank.
    bool damaged = false;
};

// Records missing from a short file are blank with score 0. A record must hold a name of plain text and
// a whole 16-bit number, or be all blanks.
TableFile parse_table_file(const QString& text);
QString format_table_file(const QList<RecordRow>& rows);
// What the player is told about a damaged table file.
FileWarning damaged_table(const QString& programFolder);

// What entering a score into the local table came to.
struct TableEntry {
    int place = 0;        // 0 when the score took no place, or the table could not be read
    bool damaged = false; // the table is damaged and was left as it is
    QString error;        // the score took a place but could not be written, or the table stayed locked
};

// One table at a time, the one read last: the records menu and the end of a game share it.
class Records {
public:
    QList<RecordRow> rows = blank_records();

    // False when the file is damaged or cannot be read; what can be read of it is in the rows.
    bool Read_Records(const QString& programFolder);
    // Refused, with the reason, when the file on disk is damaged or cannot be read.
    bool Write_Records(const QString& programFolder, QString* error = nullptr) const;
    // The end of a normal one-player game: the local table is read afresh, the score takes its place in
    // it and the table is written, all under the table's lock, so two windows ending games at once both
    // keep their records. The rows then hold the table as written.
    TableEntry Enter_Record(const QString& programFolder, const QString& name, int score);
    // False, with the table unchanged, when the reply is no records text.
    bool Parse_Server_Records(const QString& reply);
    int Find_Record_Place(int score) const { return find_record_place(rows, score); }
    void Insert_Record(int place, const QString& name, int score)
    {
        insert_record(rows, place, {name, score});
    }
};

} // namespace trevonia
