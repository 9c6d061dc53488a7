#pragma once
// Where the players' own files (players file, saved games, records) are kept.
#include <QString>

namespace trevonia {

// The program folder itself when its gamedata/ can be written (the build tree, an install of one's
// own, or a fresh program folder); otherwise a folder of the user's (installed for everyone under
// /usr/local, say).
// userFolder defaults to the user's application data folder.
QString player_data_root(const QString& programFolder, const QString& userFolder = {});

} // namespace trevonia
