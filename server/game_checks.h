#pragma once
// The last upload of each recently played game, kept so that the next one can be checked against it
// without reading the file, and a lock per game that keeps its uploads in the order they came.
#include "game/state_text.h"

#include <QString>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace trevonia::server {

struct CheckedGame {
    std::mutex lock;
    bool loaded = false; // false until the file and the database have been read
    std::optional<Slot> last;
    bool verified = true;
    int round = 0;
};

class GameChecks {
public:
    // Keeps up to `capacity` games; the one used longest ago goes first.
    explicit GameChecks(std::size_t capacity = 4096) : capacity_(capacity) {}

    struct Held {
        std::shared_ptr<CheckedGame> game;
        std::unique_lock<std::mutex> lock;
    };
    // The game's entry, locked: uploads of one game are checked one at a time, in the order they come.
    Held hold(const QString& path);

private:
    struct Entry {
        std::shared_ptr<CheckedGame> game;
        std::list<QString>::iterator used;
    };
    std::mutex mutex_;
    std::size_t capacity_;
    std::list<QString> order_; // most recently used first
    std::unordered_map<QString, Entry> games_;
};

} // namespace trevonia::server
