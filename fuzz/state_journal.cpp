// The state journal as a crash may leave it: whatever the bytes, decoding stops at the first damaged
// record, and the records it gives are exactly the whole ones the file starts with.
#include "server/state_journal.h"
#include "fuzz/fuzz_check.h"

using namespace trevonia::server;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    std::string again;
    for (const JournalRecord& record : decode_records(bytes)) {
        encode_record(record, again);
    }
    FUZZ_CHECK(again.size() <= size);
    FUZZ_CHECK(bytes.startsWith(QByteArray::fromStdString(again)));
    return 0;
}
