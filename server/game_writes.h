#pragma once
// Orders the writes of one game's state file. Uploads that arrive while the file is being written are
// folded into one write of the newest of them: each upload is answered once the file holds its own
// state or a later one, which is all a client can tell apart. Writes of different games run in parallel.
// Nobody waits for a write but the thread doing it, so a pool of a few threads carries many uploads.
#include <QByteArray>
#include <QString>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace trevonia::server {

class GameWrites {
public:
    // Told whether the file holds the upload (or a later one); false when the disk refused.
    using Done = std::function<void(bool written)>;
    // Queues a write to run soon on another thread; false when it cannot, and the write is done at once.
    using Defer = std::function<bool(std::function<void()>)>;

    // With `defer`, a write waits behind the work queued before it, so that the uploads arriving with
    // that work fold into it: a busy game is written far less often than it is uploaded. Without, the
    // thread of the upload writes.
    explicit GameWrites(Defer defer = {}) : defer_(std::move(defer)) {}

    // Puts `bytes` (or a newer upload) into the file, then calls `done` on the thread that wrote.
    void write_latest(const QString& path, const QByteArray& bytes, Done done);
    // Runs `step` alone on the file, after every earlier upload and before every later one, and waits
    // for it. The step reads and writes the file itself; its result is returned.
    bool exclusive(const QString& path, const std::function<bool()>& step);

private:
    struct Waiter {
        quint64 seq;
        Done done;
    };
    struct Game {
        std::condition_variable changed; // for exclusive steps waiting their turn
        quint64 lastSeq = 0;             // handed out
        quint64 committedSeq = 0;        // the file holds this upload or a later one
        quint64 failedSeq = 0;           // the write carrying uploads up to this one failed
        quint64 pendingSeq = 0;
        QByteArray pending;
        bool writing = false;
        bool deferred = false;        // a write is queued
        std::set<quint64> exclusives; // waiting, run in this order before any later write
        std::vector<Waiter> waiters;  // uploads not yet answered
        int users = 0;                // waiters, queued writes and threads inside: the entry lives while any
    };
    using Lock = std::unique_lock<std::mutex>;

    // Finds or creates the game's entry; the caller holds mutex_.
    Game& enter(const QString& path);
    void leave(const QString& path, Game& game);
    // Sees to it that the newest pending upload gets written, unless a write or an exclusive step that
    // will see to it is under way. The caller holds the lock and a use of the entry.
    void start_writing(Lock& lock, const QString& path, Game& game);
    void run_deferred(const QString& path);
    // One write of the newest pending upload, answering every waiter it carries.
    void write_pending(Lock& lock, const QString& path, Game& game);
    // Answers, outside the lock, the waiters up to `seq`.
    void answer_up_to(Lock& lock, Game& game, quint64 seq, bool written);

    Defer defer_;
    std::mutex mutex_;
    std::map<QString, std::unique_ptr<Game>> games_;
};

} // namespace trevonia::server
