#pragma once
// Files of the data folder are replaced whole: readers (this server or a plain web server) see either
// the old or the new content, never a half-written one.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <ctime>
#include <optional>

namespace trevonia::server {

// Synced: the content is on the disk, under its name, before the commit returns; a machine that
// loses power right after still has it. Kept for files whose loss loses a game (see README).
enum class Durability { Cached, Synced };

// A new content written beside its target, put in place by commit(). Writing happens before any lock
// is taken; only the commit needs to be ordered against other writers of the same file.
class StagedFile {
public:
    StagedFile(const QString& target, const QByteArray& bytes, std::optional<time_t> modified = {},
               Durability durability = Durability::Cached);
    // Removes what is left under the temporary name: the replaced content, or an uncommitted file.
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    bool ok() const { return !temp_.isEmpty(); }
    // False when the file is not in place (also when it could not be synced, and was put back).
    bool commit();
    // Puts back what the commit replaced, or removes the file when it replaced none: for a write that
    // must not stand when what goes with it failed.
    bool undo();

private:
    QByteArray target_;
    QByteArray temp_;
    Durability durability_;
    bool committed_ = false;
};

// Stages and commits at once, optionally with a given modification time. False when the disk refused.
bool write_atomically(const QString& path, const QByteArray& bytes, std::optional<time_t> modified = {},
                      Durability durability = Durability::Cached);
bool file_exists(const QString& path);
// True when the file is gone, also when there was none.
bool remove_file(const QString& path);

struct FileContent {
    QByteArray bytes;
    time_t modified = 0;
    std::int64_t modifiedNs = 0;
};
// The whole file and its modification time, empty when it cannot be read.
std::optional<FileContent> read_whole_file(const QString& path);

// Names of temporary files start with this; they are never served.
inline constexpr char TempPrefix[] = ".tmp-";

} // namespace trevonia::server
