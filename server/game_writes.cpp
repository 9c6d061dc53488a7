#include "server/game_writes.h"

#include "server/atomic_file.h"

namespace trevonia::server {

GameWrites::Game& GameWrites::enter(const QString& path)
{
    std::unique_ptr<Game>& game = games_[path];
    if (!game) game = std::make_unique<Game>();
    ++game->users;
    return *game;
}

void GameWrites::leave(const QString& path, Game& game)
{
    // Entries live only while someone waits on them, so a server of many games stays small.
    if (--game.users == 0 && !game.writing) games_.erase(path);
}

bool GameWrites::write_latest(const QString& path, const QByteArray& bytes)
{
    std::unique_lock lock(mutex_);
    Game& game = enter(path);
    const quint64 seq = ++game.lastSeq;
    game.pending = bytes;
    game.pendingSeq = seq;
    while (game.committedSeq < seq && game.failedSeq < seq) {
        if (game.writing || !game.exclusives.empty()) {
            game.changed.wait(lock);
            continue;
        }
        // This request writes for everyone waiting: the newest upload so far.
        game.writing = true;
        const QByteArray data = std::move(game.pending);
        const quint64 carried = game.pendingSeq;
        game.pending.clear();
        lock.unlock();
        const bool ok = write_atomically(path, data);
        lock.lock();
        game.writing = false;
        (ok ? game.committedSeq : game.failedSeq) = carried;
        game.changed.notify_all();
    }
    const bool ok = game.committedSeq >= seq;
    leave(path, game);
    return ok;
}

bool GameWrites::exclusive(const QString& path, const std::function<bool()>& step)
{
    std::unique_lock lock(mutex_);
    Game& game = enter(path);
    const quint64 seq = ++game.lastSeq;
    game.exclusives.insert(seq);
    while (game.writing || *game.exclusives.begin() != seq)
        game.changed.wait(lock);
    game.exclusives.erase(seq);
    // Earlier uploads still waiting are older than this one: they are superseded, not written.
    if (game.pendingSeq < seq) game.pending.clear();
    game.writing = true;
    lock.unlock();
    const bool ok = step();
    lock.lock();
    game.writing = false;
    (ok ? game.committedSeq : game.failedSeq) = seq;
    game.changed.notify_all();
    leave(path, game);
    return ok;
}

} // namespace trevonia::server
