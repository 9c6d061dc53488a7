#pragma once
// The state files, held in memory and made durable in groups. An upload is answered once its record
// is synced in the journal, together with every other upload that came meanwhile: one flush for many
// games instead of two per file. The files themselves are written behind, every few seconds, and the
// journal is dropped once they are synced; after a crash the journal writes what they missed.
// GETs of state files are answered from memory, so they always see the newest stored state.
#include "server/data_folder.h"
#include "server/request_handling.h"

#include <QByteArray>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace trevonia::server {

struct StoredState {
    SharedText body;
    std::int64_t modifiedNs = 0; // distinct for every version of every file this run stores
};

struct StateFilesSettings {
    // How long a file may lag behind memory (the journal holds what it lacks). Seldom, as a busy game
    // is uploaded many times in that while and written once.
    std::chrono::milliseconds writeEvery{10000};
    size_t maxCached = 20000; // files kept in memory besides those not yet written
};

class StateFiles {
public:
    // Told whether the new content is stored (in memory and in the synced journal).
    using Done = std::function<void(bool stored)>;

    explicit StateFiles(const DataFolder& folder, StateFilesSettings settings = {});
    ~StateFiles();
    StateFiles(const StateFiles&) = delete;
    StateFiles& operator=(const StateFiles&) = delete;

    // Writes what a journal left by a crash holds into the files, syncs them, and starts taking
    // changes; false (logged) when the folder refuses.
    bool open();
    // Stores what is queued, writes every file and syncs; later changes are refused.
    void close();

    // The file at `path` (absolute, in the data folder): from memory, else from disk.
    std::optional<StoredState> get(const QString& path);
    // Only what memory holds, for `relative` as a URL names it (without the leading slash).
    std::optional<StoredState> get_cached(std::string_view relative);
    bool exists(const QString& path);

    // Replaces the file; `done` is called on another thread once the change is durable, or refused.
    void put(const QString& path, const QByteArray& bytes, Done done);
    // Replaces or removes the file and waits until that is durable.
    bool put_now(const QString& path, const QByteArray& bytes);
    bool remove_now(const QString& path);
    // Removes the file when nothing has changed it since `cutoff` (seconds); true when it went.
    bool expire(const QString& path, time_t cutoff);
    // Writes every changed file now and syncs them.
    bool write_files();

private:
    struct Entry {
        SharedText body;
        std::int64_t modifiedNs = 0;
        std::uint64_t version = 0;
        bool present = true; // false: removed, and the file not yet gone from disk
        bool dirty = false;  // newer than the file on disk
    };
    struct Change {
        std::string key;
        SharedText body; // null: the file is removed
        std::int64_t modifiedNs = 0;
        Done done;
    };
    using Lock = std::unique_lock<std::mutex>;

    std::optional<std::string> key_of(const QString& path) const;
    void queue(const QString& path, SharedText body, Done done);
    bool queue_and_wait(const QString& path, SharedText body);
    void run_journal();
    void run_writer();
    // Starts a new journal, writes every changed file and syncs them, then drops the older journals.
    // `last`: the journal thread has stopped; no new journal is started.
    bool checkpoint(bool last);
    bool open_journal(quint64 generation);
    bool replay();
    void evict_clean(Lock& lock);

    const DataFolder& folder_;
    StateFilesSettings settings_;
    QString privateDir_;
    std::string root_; // the data folder with a trailing slash, as the file system names it
    QString rootText_; // the same, as the paths given name it

    std::mutex mutex_;
    std::condition_variable journalWake_;
    std::condition_variable writerWake_;
    std::condition_variable rotated_;
    // Looked up by the URL's own characters on every GET, without a copy.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>> entries_;
    std::vector<Change> queue_;
    std::int64_t lastStamp_ = 0;
    std::uint64_t lastVersion_ = 0;
    size_t dirty_ = 0;
    std::uint64_t forgotten_ = 0; // entries dropped from memory so far
    bool opened_ = false;
    bool closing_ = false;
    bool journalStopped_ = false;
    bool writerStopping_ = false;
    int nextJournalFd_ = -1; // handed to the journal thread at a checkpoint
    bool rotating_ = false;
    bool checkpointSoon_ = false; // the journal grew long

    // The journal thread's own.
    quint64 generation_ = 0;
    int journalFd_ = -1;
    off_t journalSize_ = 0;
    // Every waiting upload waits as long as the slowest flush: told at close, to tell a slow disk.
    struct FlushFigures {
        std::uint64_t flushes = 0;
        std::uint64_t changes = 0;
        std::uint64_t slow = 0;
        std::int64_t longestNs = 0;
    } figures_;

    std::mutex checkpointMutex_; // one checkpoint at a time
    std::thread journalThread_;
    std::thread writerThread_;
};

} // namespace trevonia::server
