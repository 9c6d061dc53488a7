#pragma once
// Fixed-record text files: read whole, written whole and atomically, one byte per character.
#include <QString>

namespace trevonia {

// The file's text (windows-1251), or an empty text when it is missing or unreadable.
QString read_record_file(const QString& path);
// Writes the text, creating the folder; on failure returns false and a reason the player can read.
bool write_record_file(const QString& path, const QString& text, QString* error = nullptr);

} // namespace trevonia
