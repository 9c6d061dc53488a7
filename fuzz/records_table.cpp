// The local records table "table.dat": any text reads as ten rows (damaged ones blank) that survive
// writing and reading.
#include "fuzz/fuzz_check.h"
#include "outcome/records.h"

using namespace trevonia;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QList<RecordRow> rows = parse_table_file(fuzz::text_of(data, size)).rows;
    FUZZ_CHECK(rows.size() == RecordRows);
    for (const RecordRow& row : rows)
        FUZZ_CHECK(row.score >= -32768 && row.score <= 32767 && row.name.size() <= 30);
    const QString file = format_table_file(rows);
    FUZZ_CHECK(file.size() == RecordRows * RecordEntryLength);
    const TableFile again = parse_table_file(file);
    FUZZ_CHECK(!again.damaged && again.rows == rows);
    return 0;
}
