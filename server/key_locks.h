#pragma once
// Serialises the read-modify-write steps on one file (a game's state, a chat page, a records table, an
// account file) while different files proceed in parallel.
#include <QHash>
#include <QString>
#include <array>
#include <mutex>

namespace trevonia::server {

class KeyLocks {
public:
    std::mutex& lock_for(const QString& key) { return stripes_[qHash(key) % stripes_.size()]; }

private:
    std::array<std::mutex, 64> stripes_;
};

} // namespace trevonia::server
