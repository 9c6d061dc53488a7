/*
 * Looks up or creates a game's entry under the table mutex, marks it most recently used, and drops
 * entries nobody holds once the table is past capacity; the game's own lock is taken only after
 * the table mutex is released.
 */
#include "server/game_checks.h"

namespace trevonia::server {

GameChecks::Held GameChecks::hold(const QString& path)
{
    std::shared_ptr<CheckedGame> game;
    {
        std::lock_guard guard(mutex_);
        auto it = games_.find(path);
        if (it != games_.end()) {
            order_.splice(order_.begin(), order_, it->second.used);
            game = it->second.game;
        } else {
            order_.push_front(path);
            game = std::make_shared<CheckedGame>();
            games_.emplace(path, Entry{game, order_.begin()});
        }
        // A game in use stays, so that its uploads never meet two entries.
        for (auto old = order_.end(); games_.size() > capacity_ && old != order_.begin();) {
            --old;
            auto entry = games_.find(*old);
            // Besides the map's copy, any other reference means a caller holds the game; the local
            // `game` protects the entry just used.
            if (entry->second.game.use_count() > 1) continue;
            games_.erase(entry);
            old = order_.erase(old);
        }
    }
    std::unique_lock lock(game->lock);
    return {std::move(game), std::move(lock)};
}

} // namespace trevonia::server
