/*
 * Lists the server folder of each network game type, groups its regular files by the game they
 * belong to, and, given a cutoff, removes every file of each game whose newest file is older.
 * State files are expired through StateFiles, while other files are checked again and unlinked
 * through the directory descriptor. GameExpiry runs these sweeps on a thread of its own between
 * timed waits and passes the counts to the disk quota. remove_leftovers deletes files carrying the
 * staged-write prefix.
 */
#include "server/game_expiry.h"

#include "game/game_types.h"
#include "net/join_code.h"
#include "server/atomic_file.h"
#include "server/log.h"

#include <QFile>
#include <QHash>
#include <QStringList>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trevonia::server {

namespace {

QStringList game_folders(const DataFolder& folder)
{
    QStringList folders;
    for (int type = FirstGameType; type <= LastGameType; ++type)
        if (game_type(type).network) folders.append(folder.file(game_type(type).server_folder()));
    // Types that share a server folder would otherwise be counted and swept twice.
    folders.removeDuplicates();
    return folders;
}

// Calls `visit(dirFd, name, info)` for every regular file of the folder.
template <typename Visit> void for_each_file(const QString& path, Visit visit)
{
    DIR* dir = ::opendir(QFile::encodeName(path).constData());
    if (!dir) return;
    const int fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        struct stat info {};
        // With AT_SYMLINK_NOFOLLOW a symlink fails S_ISREG, so links are never visited.
        if (::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) continue;
        visit(fd, QFile::decodeName(entry->d_name), info);
    }
    ::closedir(dir);
}

// The game a file of a game folder belongs to, with whether it is its state file; empty for the
// records table and anything else.
std::optional<std::pair<QString, bool>> game_of(const QString& name)
{
    if (name.endsWith(QLatin1StringView(".inf")) && is_code_text(name.chopped(4), 8))
        return std::pair{name.chopped(4), true};
    // A page name of eleven code characters belongs to the game named by its first eight.
    if (name.endsWith(QLatin1StringView(".html")) && is_code_text(name.chopped(5), 11))
        return std::pair{name.left(8), false};
    return std::nullopt;
}

} // namespace

GameCount sweep_games(const DataFolder& folder, std::optional<time_t> cutoff,
                      const std::function<bool()>& stopping, StateFiles* states)
{
    GameCount count;
    for (const QString& path : game_folders(folder)) {
        struct Game {
            time_t newest = 0;
            QStringList files;
        };
        QHash<QString, Game> games;
        for_each_file(path, [&](int, const QString& name, const struct stat& info) {
            const auto game = game_of(name);
            if (!game) return;
            (game->second ? count.games : count.pages) += 1;
            Game& entry = games[game->first];
            // A game's age is that of its newest file, so one recent page keeps the whole game.
            entry.newest = std::max(entry.newest, info.st_mtim.tv_sec);
            entry.files.append(name);
        });
        if (!cutoff) continue;
        const int dir = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0) continue;
        for (const Game& game : std::as_const(games)) {
            // The stop is checked between games only, never between one game's files.
            if (stopping && stopping()) break;
            if (game.newest >= *cutoff) continue;
            for (const QString& name : game.files) {
                const QByteArray local = QFile::encodeName(name);
                const bool stateFile = game_of(name)->second;
                // Looked at again right before it goes: a game taken up since the listing stays.
                struct stat info {};
                if (stateFile && states) {
                    // When expire returns false the file stays and keeps its count.
                    if (!states->expire(path + QLatin1Char('/') + name, *cutoff)) continue;
                } else if (::fstatat(dir, local.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
                           info.st_mtim.tv_sec >= *cutoff || ::unlinkat(dir, local.constData(), 0) != 0) {
                    // A file touched since the listing, or one that could not be unlinked, stays
                    // and keeps its count.
                    continue;
                }
                ++count.expired;
                (game_of(name)->second ? count.games : count.pages) -= 1;
            }
        }
        ::close(dir);
    }
    return count;
}

int remove_leftovers(const DataFolder& folder)
{
    QStringList folders = game_folders(folder);
    // The root and the accounts folder hold staged writes as well as the game folders.
    folders << folder.root() << folder.file(QStringLiteral("vembo/accounts"));
    int removed = 0;
    for (const QString& path : std::as_const(folders)) {
        for_each_file(path, [&](int dir, const QString& name, const struct stat&) {
            if (name.startsWith(QLatin1StringView(TempPrefix)) &&
                ::unlinkat(dir, QFile::encodeName(name).constData(), 0) == 0)
                ++removed;
        });
    }
    return removed;
}

GameExpiry::GameExpiry(const DataFolder& folder, StateFiles& states, DiskQuota& quota, int days,
                       std::chrono::seconds interval)
    : folder_(folder), states_(states), quota_(quota), days_(days), interval_(interval)
{
}

GameExpiry::~GameExpiry()
{
    stop();
}

GameCount GameExpiry::sweep()
{
    std::optional<time_t> cutoff;
    // For example, days_ 30 puts the cutoff 30 * 24 * 3600 = 2,592,000 seconds before now.
    if (days_ > 0) cutoff = ::time(nullptr) - time_t(days_) * 24 * 3600;
    const GameCount count = sweep_games(
        folder_, cutoff,
        [this] {
            std::lock_guard lock(mutex_);
            return stopping_;
        },
        &states_);
    // A sweep stopped early has still listed and counted every folder, so the quota's counts stay
    // whole.
    quota_.set_counts(count.games, count.pages);
    if (count.expired > 0)
        log_line(QStringLiteral("expiry: removed %1 files of games untouched for %2 days")
                     .arg(count.expired)
                     .arg(days_));
    return count;
}

void GameExpiry::start()
{
    thread_ = std::thread([this] {
        std::unique_lock lock(mutex_);
        // wait_for returns true only once stopping_ is set, which ends the thread; on a timeout a
        // sweep runs with the mutex released, so stop() can set the flag meanwhile.
        while (!wake_.wait_for(lock, interval_, [this] { return stopping_; })) {
            lock.unlock();
            sweep();
            lock.lock();
        }
    });
}

void GameExpiry::stop()
{
    {
        std::lock_guard lock(mutex_);
        // The flag is set under the mutex so the waiting thread cannot miss the notify; join then
        // waits until that thread has seen it.
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

} // namespace trevonia::server
