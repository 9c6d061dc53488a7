#pragma once
// Files of the data folder are replaced whole: readers (this server or a plain web server) see either
// the old or the new content, never a half-written one.
#include <QByteArray>
#include <QString>
#include <ctime>
#include <optional>

namespace trevonia::server {

// Writes a temporary file beside the target and renames it over the target, optionally with a given
// modification time. False when the disk refused.
bool write_atomically(const QString& path, const QByteArray& bytes, std::optional<time_t> modified = {});

struct FileContent {
    QByteArray bytes;
    time_t modified = 0;
};
// The whole file and its modification time, empty when it cannot be read.
std::optional<FileContent> read_whole_file(const QString& path);

// Names of temporary files start with this; they are never served.
inline constexpr char TempPrefix[] = ".tmp-";

} // namespace trevonia::server
