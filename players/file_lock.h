#pragma once
// One change at a time to each of the players' files, whichever game window on the data folder makes it.
#include <QString>
#include <functional>

namespace trevonia {

// How long a change waits for another window to finish its change of the same file. The changes
// themselves take milliseconds.
constexpr int FileLockWaitMs = 5000;

// Runs `change` while holding a lock file beside `path` (the path with ".lock" added). `change` reads the
// file afresh, checks it and writes it, so a window never writes back a copy older than another window's
// write. When the lock cannot be had in time, `change` does not run and `error` says why. A lock left by
// a window that ended without letting go is taken over. Locks of one path do not nest.
bool with_file_lock(const QString& path, const std::function<bool()>& change, QString* error = nullptr,
                    int waitMs = FileLockWaitMs);

} // namespace trevonia
