#pragma once
// The in-memory records table and the local table file "table.dat" (ten records of 36 bytes).
#include "outcome/records_text.h"

namespace trevonia {

constexpr int RecordEntryLength = 36;

QString table_file(const QString& programFolder);

// Ten rows from the file's text; missing records are blank with score 0, a score that is no number is 0.
QList<RecordRow> parse_table_file(const QString& text);
QString format_table_file(const QList<RecordRow>& rows);

// One table at a time, the one read last: the records menu and the end of a game share it.
class Records {
public:
    QList<RecordRow> rows = blank_records();

    void Read_Records(const QString& programFolder);
    bool Write_Records(const QString& programFolder, QString* error = nullptr) const;
    // False, with the table unchanged, when the reply is no records text.
    bool Parse_Server_Records(const QString& reply);
    int Find_Record_Place(int score) const { return find_record_place(rows, score); }
    void Insert_Record(int place, const QString& name, int score)
    {
        insert_record(rows, place, {name, score});
    }
};

} // namespace trevonia
