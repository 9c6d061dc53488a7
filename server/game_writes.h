#pragma once
// Orders the writes of one game's state file. Uploads that arrive while the file is being written are
// folded into one write of the newest of them: each request returns once the file holds its own state
// or a later one, which is all a client can tell apart. Writes of different games run in parallel.
#include <QByteArray>
#include <QString>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace trevonia::server {

class GameWrites {
public:
    // Puts `bytes` (or a newer upload) into the file; false when the disk refused.
    bool write_latest(const QString& path, const QByteArray& bytes);
    // Runs `step` alone on the file, after every earlier upload and before every later one. The step
    // reads and writes the file itself; its result is returned.
    bool exclusive(const QString& path, const std::function<bool()>& step);

private:
    struct Game {
        std::condition_variable changed;
        quint64 lastSeq = 0;      // handed out
        quint64 committedSeq = 0; // the file holds this upload or a later one
        quint64 failedSeq = 0;    // the write carrying uploads up to this one failed
        quint64 pendingSeq = 0;
        QByteArray pending;
        bool writing = false;
        std::set<quint64> exclusives; // waiting, run in this order before any later write
        int users = 0;
    };
    // Finds or creates the game's entry; the caller holds mutex_.
    Game& enter(const QString& path);
    void leave(const QString& path, Game& game);

    std::mutex mutex_;
    std::map<QString, std::unique_ptr<Game>> games_;
};

} // namespace trevonia::server
