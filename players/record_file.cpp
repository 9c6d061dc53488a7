#include "players/record_file.h"

#include "players/text1251.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace trevonia {

QString read_record_file(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return from1251(file.readAll());
}

bool write_record_file(const QString& path, const QString& text, QString* error)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) {
        if (error)
            *error = QStringLiteral("Неможливо створити теку %1")
                         .arg(QDir::toNativeSeparators(info.absolutePath()));
        return false;
    }
    // Written beside and renamed over, so a crash or a full disk never leaves half a file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(to1251(text)) < 0 || !file.commit()) {
        if (error) *error = QStringLiteral("Неможливо записати файл %1").arg(QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}

} // namespace trevonia
