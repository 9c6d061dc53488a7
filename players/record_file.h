#pragma once
// Fixed-record text files: read whole, written whole and atomically, one byte per character.
#include <QString>

namespace trevonia {

enum class FileState { Missing, Read, Unreadable };

// What reading a file found: its text (windows-1251, one character a byte) when it could be read.
struct RecordFileText {
    FileState state = FileState::Missing;
    QString text;
};

// A message titled "Увага!" about a file: the trouble, naming the file, and what to do about it.
struct FileWarning {
    QString line1, line2;
};

RecordFileText read_record_file(const QString& path);
// Writes the text, creating the folder; on failure returns false and a reason the player can read.
// Callers hold the file's lock (with_file_lock) and read and check the file first: a file that cannot be
// read is never written over, and nothing another game window wrote meanwhile is lost.
bool write_record_file(const QString& path, const QString& text, QString* error = nullptr);

// The reason given when the game will not write over a file it cannot read.
QString kept_file_error(const QString& path);
// The file as the player should see it named.
QString shown_path(const QString& path);

} // namespace trevonia
