#pragma once
// The record of every state file change since the files on disk were last synced: appended and synced
// once for a whole group of uploads, read back after a crash to write what the files had not yet got.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace trevonia::server {

struct JournalRecord {
    std::string path;        // relative to the data folder
    bool removed = false;    // the file goes; `bytes` is empty
    std::int64_t modifiedNs; // the file's modification time, nanoseconds since the epoch
    QByteArray bytes;
};

// Appends `record` to `out` as it lies in a journal file.
void encode_record(const JournalRecord& record, std::string& out);
void encode_record(std::string_view path, bool removed, std::int64_t modifiedNs, std::string_view bytes,
                   std::string& out);
// The whole records at the start of `data`, in order; what follows the first damaged or cut-off one
// (a write a crash interrupted) is left out.
std::vector<JournalRecord> decode_records(const QByteArray& data);

// A journal file of the data folder's private part, numbered so that replay follows the order of writing.
class JournalFiles {
public:
    explicit JournalFiles(const QString& privateDir) : dir_(privateDir) {}
    QString path(quint64 generation) const;
    // The generations present, oldest first.
    std::vector<quint64> present() const;

private:
    QString dir_;
};

} // namespace trevonia::server
