// The server's records text: a reply is ten rows or nothing, the rows survive being written as text
// again, and a new score goes into them without breaking the table.
#include "fuzz/fuzz_check.h"
#include "outcome/records.h"

using namespace trevonia;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = fuzz::text_of(data, size);
    const std::optional<QList<RecordRow>> rows = parse_records_text(text);
    Records records;
    FUZZ_CHECK(records.Parse_Server_Records(text) == rows.has_value());
    if (!rows) return 0;
    FUZZ_CHECK(rows->size() == RecordRows && records.rows == *rows);
    for (const RecordRow& row : *rows)
        FUZZ_CHECK(row.score >= -32768 && row.score <= 32767);
    FUZZ_CHECK(parse_records_text(build_records_text(*rows)) == rows);

    const int score = size > 0 ? int(data[0]) * 128 - 16384 : 0;
    const int place = records.Find_Record_Place(score);
    FUZZ_CHECK(place >= 0 && place <= RecordRows);
    records.Insert_Record(place, QStringLiteral("Новий"), score);
    FUZZ_CHECK(records.rows.size() == RecordRows);
    return 0;
}
