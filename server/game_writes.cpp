#include "server/game_writes.h"

#include "server/atomic_file.h"

#include <algorithm>

namespace trevonia::server {

namespace {

template <typename Game> bool has_pending(const Game& game)
{
    return game.pendingSeq > std::max(game.committedSeq, game.failedSeq);
}

} // namespace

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

void GameWrites::write_latest(const QString& path, const QByteArray& bytes, Done done)
{
    Lock lock(mutex_);
    Game& game = enter(path); // held by the waiter until it is answered
    const quint64 seq = ++game.lastSeq;
    game.pending = bytes;
    game.pendingSeq = seq;
    game.waiters.push_back({seq, std::move(done)});
    ++game.users;
    start_writing(lock, path, game);
    leave(path, game);
}

void GameWrites::start_writing(Lock& lock, const QString& path, Game& game)
{
    if (game.writing || game.deferred || !game.exclusives.empty()) return;
    if (defer_ && has_pending(game)) {
        game.deferred = true;
        ++game.users;
        if (defer_([this, path] { run_deferred(path); })) return;
        game.deferred = false;
        --game.users;
    }
    while (!game.writing && game.exclusives.empty() && has_pending(game))
        write_pending(lock, path, game);
}

void GameWrites::run_deferred(const QString& path)
{
    Lock lock(mutex_);
    Game& game = *games_.at(path); // kept by the use taken when the write was queued
    game.deferred = false;
    if (!game.writing && game.exclusives.empty() && has_pending(game)) write_pending(lock, path, game);
    // Uploads that came during the write queue another, behind the requests that came with them.
    start_writing(lock, path, game);
    leave(path, game);
}

void GameWrites::write_pending(Lock& lock, const QString& path, Game& game)
{
    // This thread writes for everyone waiting: the newest upload so far.
    game.writing = true;
    const QByteArray data = std::move(game.pending);
    const quint64 carried = game.pendingSeq;
    game.pending.clear();
    lock.unlock();
    // A state the clients were told is stored must survive a power cut: a lost move stalls the game.
    const bool ok = write_atomically(path, data, {}, Durability::Synced);
    lock.lock();
    game.writing = false;
    (ok ? game.committedSeq : game.failedSeq) = carried;
    game.changed.notify_all();
    answer_up_to(lock, game, carried, ok);
}

void GameWrites::answer_up_to(Lock& lock, Game& game, quint64 seq, bool written)
{
    // Waiters are in the order of their numbers.
    const auto end = std::find_if(game.waiters.begin(), game.waiters.end(),
                                  [seq](const Waiter& waiter) { return waiter.seq > seq; });
    std::vector<Waiter> answered(std::make_move_iterator(game.waiters.begin()), std::make_move_iterator(end));
    game.waiters.erase(game.waiters.begin(), end);
    // The caller's own use keeps the entry alive.
    game.users -= int(answered.size());
    if (answered.empty()) return;
    lock.unlock();
    for (Waiter& waiter : answered)
        waiter.done(written);
    lock.lock();
}

bool GameWrites::exclusive(const QString& path, const std::function<bool()>& step)
{
    Lock lock(mutex_);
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
    answer_up_to(lock, game, seq, ok);
    // Uploads that came during the step were left for whoever ends it.
    start_writing(lock, path, game);
    leave(path, game);
    return ok;
}

} // namespace trevonia::server
