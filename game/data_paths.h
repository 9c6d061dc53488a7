/*
 * Builds every file path of the game by appending to programFolder + "/gamedata/": settings under
 * config/, sounds under sounds/. No separator is checked or removed, and player code AB12 gives
 * programFolder + "/gamedata/config/AB12.cfg".
 */
#pragma once
// Where the game keeps its files below the program folder.
#include <QString>

namespace trevonia {

inline QString data_folder(const QString& programFolder)
{
    return programFolder + QStringLiteral("/gamedata/");
}
inline QString config_folder(const QString& programFolder)
{
    return data_folder(programFolder) + QStringLiteral("config/");
}
inline QString players_file(const QString& programFolder)
{
    return config_folder(programFolder) + QStringLiteral("sessions.cfg");
}
inline QString saved_games_file(const QString& programFolder, const QString& playerCode)
{
    return config_folder(programFolder) + playerCode + QStringLiteral(".cfg");
}
inline QString sound_file(const QString& programFolder, const QString& name)
{
    return data_folder(programFolder) + QStringLiteral("sounds/") + name;
}

} // namespace trevonia
