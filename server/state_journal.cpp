/*
 * Turns journal records into bytes and back, and names the journal files. Encoding appends one
 * record to a growing buffer. Decoding walks a file's bytes and keeps records until the first one
 * whose head, length or checksum does not hold, so a torn tail is dropped. Fields are raw
 * host-order copies, read back on the same machine. JournalFiles maps a generation number to a
 * file name and lists the generations found in the folder.
 */
#include "server/state_journal.h"

#include <QDir>
#include <algorithm>
#include <cstring>

namespace trevonia::server {

namespace {

constexpr std::uint32_t Magic = 0x54524a31; // "TRJ1"
// magic, payload length, checksum; then the payload: flags, modification time, path length, path, bytes
constexpr size_t HeadBytes = 12;
// A length field above 1 << 20 (1048576) is taken as damage and ends decoding.
constexpr size_t MaxPayload = 1 << 20;

std::uint64_t checksum(const char* data, size_t size)
{
    // FNV-1a: it only has to tell a torn or stale tail from a whole record.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ std::uint8_t(data[i])) * 0x100000001b3ull;
    return hash;
}

// memcpy copies the raw bytes and reads them at any offset, whatever the buffer's alignment.
template <typename T> void put(std::string& out, T value)
{
    char raw[sizeof value];
    std::memcpy(raw, &value, sizeof value);
    out.append(raw, sizeof value);
}

template <typename T> T take(const char* at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

} // namespace

void encode_record(const JournalRecord& record, std::string& out)
{
    encode_record(record.path, record.removed, record.modifiedNs,
                  std::string_view(record.bytes.constData(), size_t(record.bytes.size())), out);
}

void encode_record(std::string_view path, bool removed, std::int64_t modifiedNs, std::string_view bytes,
                   std::string& out)
{
    // Written in place after a head whose length and checksum are filled in once the payload is there.
    const size_t head = out.size();
    out.append(HeadBytes, '\0');
    put<std::uint8_t>(out, removed ? 1 : 0);
    put<std::int64_t>(out, modifiedNs);
    put<std::uint16_t>(out, std::uint16_t(path.size()));
    out += path;
    out += bytes;
    // Counts only the payload: path "a/b" with 5 bytes gives 1 + 8 + 2 + 3 + 5 = 19.
    const size_t length = out.size() - head - HeadBytes;
    // Only the low 32 bits are kept; decoding truncates the same way before comparing.
    const auto sum = std::uint32_t(checksum(out.data() + head + HeadBytes, length));
    const std::uint32_t fields[] = {Magic, std::uint32_t(length), sum};
    std::memcpy(out.data() + head, fields, sizeof fields);
}

std::vector<JournalRecord> decode_records(const QByteArray& data)
{
    std::vector<JournalRecord> records;
    size_t at = 0;
    const size_t size = size_t(data.size());
    const char* raw = data.constData();
    while (size - at >= HeadBytes) {
        const auto magic = take<std::uint32_t>(raw + at);
        const auto length = take<std::uint32_t>(raw + at + 4);
        const auto sum = take<std::uint32_t>(raw + at + 8);
        // 11 is the flag, time and path-length fields with an empty path and no bytes. Subtracting
        // from the remaining size keeps the bounds test from overflowing.
        if (magic != Magic || length > MaxPayload || length < 11 || size - at - HeadBytes < length) break;
        const char* payload = raw + at + HeadBytes;
        if (std::uint32_t(checksum(payload, length)) != sum) break;
        const auto pathLength = take<std::uint16_t>(payload + 9);
        // The path must fit in the payload; whatever follows it is the file's bytes.
        if (size_t(pathLength) + 11 > length) break;
        JournalRecord record;
        record.removed = payload[0] != 0;
        record.modifiedNs = take<std::int64_t>(payload + 1);
        record.path.assign(payload + 11, pathLength);
        record.bytes = QByteArray(payload + 11 + pathLength, qsizetype(length - 11 - pathLength));
        records.push_back(std::move(record));
        at += HeadBytes + length;
    }
    return records;
}

QString JournalFiles::path(quint64 generation) const
{
    // Twelve zero-padded digits make name order match generation order, e.g. 7 gives
    // states-000000000007.journal.
    return dir_ + QStringLiteral("/states-%1.journal").arg(generation, 12, 10, QLatin1Char('0'));
}

std::vector<quint64> JournalFiles::present() const
{
    std::vector<quint64> found;
    const QStringList names = QDir(dir_).entryList({QStringLiteral("states-*.journal")}, QDir::Files);
    for (const QString& name : names) {
        bool ok = false;
        // Drops the 7-character prefix and 8-character suffix; names whose middle is not a number
        // are skipped.
        const quint64 generation = name.mid(7, name.size() - 15).toULongLong(&ok);
        if (ok) found.push_back(generation);
    }
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace trevonia::server
