/*
 * Chooses the folder that holds the players' files: the program folder when it can be written,
 * else a per-user folder that is created as needed.
 */
#include "players/data_root.h"

#include "game/data_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace trevonia {

namespace {

// Permission bits lie to root and on some mounts: try to create a file.
bool writable_folder(const QString& folder)
{
    if (!QFileInfo(folder).isDir()) return false;
    QTemporaryFile probe(folder + QStringLiteral("/.write-probe-XXXXXX"));
    return probe.open();
}

} // namespace

QString player_data_root(const QString& programFolder, const QString& userFolder)
{
    const QString own = data_folder(programFolder);
    // An existing data folder must itself be writable; before it exists, the program folder must
    // be, so the folder can be made there.
    if (QFileInfo(own).exists() ? writable_folder(own) : writable_folder(programFolder)) return programFolder;
    const QString root = userFolder.isEmpty()
                             ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                   QStringLiteral("/trevonia")
                             : userFolder;
    QDir().mkpath(data_folder(root));
    return root;
}

} // namespace trevonia
