#pragma once
// Games nobody has touched for a long time leave the data folder (their state files and chat pages;
// never the records tables, the account files or anything private), and what a crashed run left
// half-written goes at start.
#include "server/data_folder.h"
#include "server/disk_quota.h"
#include "server/state_files.h"

#include <QtGlobal>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace trevonia::server {

struct GameCount {
    qint64 games = 0;   // state files
    qint64 pages = 0;   // chat pages
    qint64 expired = 0; // files removed
};

// Counts the state files and chat pages of the game folders. With a cutoff, first removes the files of
// every game whose state file and chat pages were all last written before it.
// `stopping`, asked between games, ends the sweep early.
// State files go through `states`, which knows of changes not yet on disk.
GameCount sweep_games(const DataFolder& folder, std::optional<time_t> cutoff,
                      const std::function<bool()>& stopping = {}, StateFiles* states = nullptr);

// Removes the temporary files of staged writes that an earlier run never finished. Only before serving:
// while the server runs, such files are writes under way.
int remove_leftovers(const DataFolder& folder);

// Sweeps now and then every `interval` on a thread of its own, keeping the quota's counts true.
class GameExpiry {
public:
    // `days` 0: nothing expires, the sweeps only count.
    GameExpiry(const DataFolder& folder, StateFiles& states, DiskQuota& quota, int days,
               std::chrono::seconds interval = std::chrono::hours(1));
    ~GameExpiry();
    GameExpiry(const GameExpiry&) = delete;
    GameExpiry& operator=(const GameExpiry&) = delete;

    GameCount sweep();
    // The periodic sweeps, the first one an interval from now.
    void start();
    // Returns at once: a sweep under way stops at its next game.
    void stop();

private:
    const DataFolder& folder_;
    StateFiles& states_;
    DiskQuota& quota_;
    int days_;
    std::chrono::seconds interval_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace trevonia::server
