#pragma once
// The game's files and server texts are one byte per character in windows-1251.
#include <QByteArray>
#include <QString>

namespace trevonia {

QByteArray to1251(const QString& text);
QString from1251(const QByteArray& bytes);
// True when every character of the text has a windows-1251 byte.
bool fits1251(const QString& text);

} // namespace trevonia
