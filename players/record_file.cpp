#include "players/record_file.h"

#include "game/text1251.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace trevonia {

RecordFileText read_record_file(const QString& path)
{
    // A folder or a broken link in the file's place still counts as there: it is what the player left.
    if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink()) return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {FileState::Unreadable, {}};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return {FileState::Unreadable, {}};
    return {FileState::Read, from1251(bytes)};
}

bool write_record_file(const QString& path, const QString& text, QString* error)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) {
        if (error) *error = QStringLiteral("Неможливо створити теку %1").arg(shown_path(info.absolutePath()));
        return false;
    }
    // Written beside and renamed over, so a crash or a full disk never leaves half a file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(to1251(text)) < 0 || !file.commit()) {
        if (error) *error = QStringLiteral("Неможливо записати файл %1").arg(shown_path(path));
        return false;
    }
    return true;
}

QString kept_file_error(const QString& path)
{
    return QStringLiteral("Файл %1 пошкоджено або його неможливо прочитати, тож гра не записує поверх нього.")
        .arg(shown_path(path));
}

QString shown_path(const QString& path)
{
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}

} // namespace trevonia
