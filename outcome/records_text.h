#pragma once
// The server's records table as text: ">*<" name 1 ">*<" score 1 ... ">*<" name 10 ">*<" score 10 ">*<".
#include <QList>
#include <QString>
#include <optional>

namespace trevonia {

struct RecordRow {
    QString name;
    int score = 0;
    bool operator==(const RecordRow&) const = default;
};

constexpr int RecordRows = 10;

// Always ten rows: missing ones are blank with score 0, extra ones are dropped. A name cannot hold the
// delimiter, so any ">*<" in it is broken up.
QString build_records_text(const QList<RecordRow>& rows);
// Ten rows, or empty for a text that is no records table (fewer than 21 delimiters, for instance a web
// page) or whose score does not fit 16 bits. Fields are trimmed.
std::optional<QList<RecordRow>> parse_records_text(const QString& text);
// Ten blank rows of score 0.
QList<RecordRow> blank_records();

// The place (1-10) a new score takes: the first row whose score is strictly lower; 0 for none.
int find_record_place(const QList<RecordRow>& rows, int score);
// Puts the row at the place and pushes the rows below it down; the tenth row falls out.
void insert_record(QList<RecordRow>& rows, int place, const RecordRow& row);

} // namespace trevonia
