#include "server/state_files.h"

#include "server/atomic_file.h"
#include "server/log.h"
#include "server/state_journal.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trevonia::server {

namespace {

// A journal this long starts a checkpoint early, so that a replay after a crash stays short.
constexpr off_t JournalCheckpointBytes = 128 * 1024 * 1024;
constexpr size_t GatherChanges = 64;
constexpr int WriterNice = 10;
constexpr size_t CheckpointSlice = 32;
constexpr auto GatherTime = std::chrono::microseconds(500);
constexpr std::int64_t SlowFlushNs = 10000000;

std::int64_t now_ns()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

bool write_all(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

bool sync_folder(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Everything written to the data folder's file system reaches the disk: far cheaper than a flush per
// file when hundreds of files changed.
bool sync_file_system(const std::string& root)
{
    const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::syncfs(fd) == 0;
    ::close(fd);
    return ok;
}

// Replaced whole, not yet synced; a null body removes the file.
bool write_file(const std::string& path, const SharedText& body, std::int64_t modifiedNs)
{
    const QString name = QFile::decodeName(QByteArray::fromStdString(path));
    if (!body) return remove_file(name);
    return write_atomically(name, QByteArray::fromRawData(body->data(), qsizetype(body->size())),
                            time_t(modifiedNs / 1000000000));
}

} // namespace

StateFiles::StateFiles(const DataFolder& folder, StateFilesSettings settings)
    : folder_(folder), settings_(settings), privateDir_(folder.file(QStringLiteral("private"))),
      root_(QFile::encodeName(folder.root()).toStdString() + '/'), rootText_(folder.root() + u'/')
{
}

StateFiles::~StateFiles()
{
    close();
}

std::optional<std::string> StateFiles::key_of(const QString& path) const
{
    // Every upload names its file: the usual ASCII name is cut from the path without converting it whole.
    if (path.startsWith(rootText_) && path.size() > rootText_.size()) {
        const QStringView rest = QStringView(path).sliced(rootText_.size());
        std::string key(size_t(rest.size()), '\0');
        bool ascii = true;
        for (qsizetype i = 0; i < rest.size() && ascii; ++i) {
            ascii = rest[i].unicode() < 0x80;
            key[size_t(i)] = char(rest[i].unicode());
        }
        if (ascii) return key;
    }
    std::string name = QFile::encodeName(path).toStdString();
    if (name.size() <= root_.size() || name.compare(0, root_.size(), root_) != 0) return std::nullopt;
    return name.substr(root_.size());
}

bool StateFiles::open()
{
    // Numbered on from what a crash left, so that no journal name is ever used twice.
    const std::vector<quint64> left = JournalFiles(privateDir_).present();
    if (!replay()) return false;
    generation_ = left.empty() ? 1 : left.back() + 1;
    if (!open_journal(generation_)) {
        log_line(QStringLiteral("cannot start the state journal in %1").arg(privateDir_));
        return false;
    }
    opened_ = true;
    journalThread_ = std::thread([this] { run_journal(); });
    writerThread_ = std::thread([this] { run_writer(); });
    return true;
}

bool StateFiles::open_journal(quint64 generation)
{
    const QByteArray name = QFile::encodeName(JournalFiles(privateDir_).path(generation));
    const int fd = ::open(name.constData(), O_CREAT | O_TRUNC | O_WRONLY | O_APPEND | O_CLOEXEC, 0600);
    // The journal's name is as durable as its records must be.
    if (fd < 0 || ::fsync(fd) != 0 || !sync_folder(privateDir_)) {
        if (fd >= 0) ::close(fd);
        return false;
    }
    Lock lock(mutex_);
    if (journalFd_ < 0) {
        journalFd_ = fd;
        journalSize_ = 0;
    } else {
        nextJournalFd_ = fd;
    }
    return true;
}

bool StateFiles::replay()
{
    const JournalFiles journals(privateDir_);
    const std::vector<quint64> generations = journals.present();
    if (generations.empty()) return true;
    // The newest record of each file wins; they are written in the order they were stored.
    std::unordered_map<std::string, JournalRecord> newest;
    size_t count = 0;
    for (const quint64 generation : generations) {
        QFile file(journals.path(generation));
        if (!file.open(QIODevice::ReadOnly)) {
            log_line(QStringLiteral("cannot read the state journal %1").arg(file.fileName()));
            return false;
        }
        for (JournalRecord& record : decode_records(file.readAll())) {
            ++count;
            newest[record.path] = std::move(record);
        }
    }
    bool ok = true;
    for (const auto& [key, record] : newest) {
        // Only what this server itself puts in the journal: state files of the game folders.
        const std::optional<PublicFile> file = folder_.public_file('/' + key);
        if (!file || file->kind != FileKind::StateFile) continue;
        const SharedText body =
            record.removed ? nullptr : std::make_shared<const std::string>(record.bytes.toStdString());
        ok = write_file(root_ + key, body, record.modifiedNs) && ok;
    }
    if (!ok || !sync_file_system(root_)) {
        log_line(QStringLiteral("cannot write the state files the journal holds"));
        return false;
    }
    for (const quint64 generation : generations)
        QFile::remove(journals.path(generation));
    log_line(QStringLiteral("state journal: %1 changes to %2 files written after an unclean stop")
                 .arg(count)
                 .arg(newest.size()));
    return true;
}

void StateFiles::queue(const QString& path, SharedText body, Done done)
{
    const std::optional<std::string> key = key_of(path);
    Lock lock(mutex_);
    if (!key || !opened_ || closing_) {
        lock.unlock();
        return done(false);
    }
    lastStamp_ = std::max(lastStamp_ + 1, now_ns());
    queue_.push_back({*key, std::move(body), lastStamp_, std::move(done)});
    if (queue_.size() == 1 || queue_.size() == GatherChanges) journalWake_.notify_one();
}

void StateFiles::put(const QString& path, const QByteArray& bytes, Done done)
{
    queue(path, std::make_shared<const std::string>(bytes.constData(), size_t(bytes.size())),
          std::move(done));
}

bool StateFiles::queue_and_wait(const QString& path, SharedText body)
{
    std::mutex waitMutex;
    std::condition_variable answered;
    std::optional<bool> result;
    queue(path, std::move(body), [&](bool stored) {
        std::lock_guard guard(waitMutex);
        result = stored;
        answered.notify_one();
    });
    std::unique_lock guard(waitMutex);
    answered.wait(guard, [&] { return result.has_value(); });
    return *result;
}

bool StateFiles::put_now(const QString& path, const QByteArray& bytes)
{
    return queue_and_wait(path, std::make_shared<const std::string>(bytes.constData(), size_t(bytes.size())));
}

bool StateFiles::remove_now(const QString& path)
{
    return queue_and_wait(path, nullptr);
}

void StateFiles::run_journal()
{
    std::string buffer;
    // Swapped with the queue each time, so that neither is grown again from nothing for every group.
    std::vector<Change> group;
    Lock lock(mutex_);
    for (;;) {
        journalWake_.wait(lock, [this] { return !queue_.empty() || rotating_ || closing_; });
        if (rotating_) {
            // Between two groups: every change before this point is in the older journal and in memory.
            ::close(journalFd_);
            journalFd_ = nextJournalFd_;
            nextJournalFd_ = -1;
            journalSize_ = 0;
            ++generation_;
            rotating_ = false;
            rotated_.notify_all();
            continue;
        }
        if (queue_.empty()) break; // closing, and everything stored
        // Under load a flush costs as much CPU as dozens of uploads: gather a few more first, at the
        // price of a fraction of a millisecond.
        if (queue_.size() < GatherChanges && !closing_)
            journalWake_.wait_for(lock, GatherTime,
                                  [this] { return queue_.size() >= GatherChanges || closing_; });
        group.swap(queue_);
        lock.unlock();

        buffer.clear();
        for (const Change& change : group)
            encode_record(change.key, !change.body, change.modifiedNs,
                          change.body ? std::string_view(*change.body) : std::string_view(), buffer);
        const auto started = std::chrono::steady_clock::now();
        const bool ok = write_all(journalFd_, buffer) && ::fdatasync(journalFd_) == 0;
        const std::int64_t took =
            std::chrono::nanoseconds(std::chrono::steady_clock::now() - started).count();
        ++figures_.flushes;
        figures_.changes += group.size();
        figures_.slow += took > SlowFlushNs;
        figures_.longestNs = std::max(figures_.longestNs, took);
        if (!ok) {
            // A torn record would hide every later one from a replay.
            log_line(QStringLiteral("state journal: cannot write (%1)")
                         .arg(QString::fromLocal8Bit(strerror(errno))));
            (void)::ftruncate(journalFd_, journalSize_);
        }

        lock.lock();
        if (ok) journalSize_ += off_t(buffer.size());
        if (ok) {
            for (Change& change : group) {
                Entry& entry = entries_[change.key];
                if (!entry.dirty) ++dirty_;
                entry.body = change.body;
                entry.present = bool(change.body);
                entry.modifiedNs = change.modifiedNs;
                entry.version = ++lastVersion_;
                entry.dirty = true;
            }
            if (journalSize_ > JournalCheckpointBytes && !checkpointSoon_) {
                checkpointSoon_ = true;
                writerWake_.notify_one();
            }
        }
        lock.unlock();
        for (Change& change : group)
            change.done(ok);
        group.clear();
        lock.lock();
    }
    journalStopped_ = true;
    rotated_.notify_all();
}

void StateFiles::run_writer()
{
    // Writing the files behind may take its time; the event loops and the journal may not wait for it.
    ::setpriority(PRIO_PROCESS, pid_t(::gettid()), WriterNice);
    Lock lock(mutex_);
    while (!writerStopping_) {
        writerWake_.wait_for(lock, settings_.writeEvery,
                             [this] { return writerStopping_ || checkpointSoon_; });
        checkpointSoon_ = false;
        if (writerStopping_ || dirty_ == 0) continue;
        lock.unlock();
        checkpoint(false);
        lock.lock();
    }
}

bool StateFiles::checkpoint(bool last)
{
    std::lock_guard one(checkpointMutex_);
    quint64 older = 0; // journals up to this one are covered once the files are synced
    if (!last) {
        Lock lock(mutex_);
        const quint64 next = generation_ + 1;
        lock.unlock();
        if (!open_journal(next)) {
            log_line(QStringLiteral("state journal: cannot start a new journal"));
            return false;
        }
        lock.lock();
        rotating_ = true;
        journalWake_.notify_one();
        rotated_.wait(lock, [this] { return !rotating_ || journalStopped_; });
        if (rotating_) { // the journal thread stopped first: this becomes the last checkpoint
            rotating_ = false;
            ::close(nextJournalFd_);
            nextJournalFd_ = -1;
            QFile::remove(JournalFiles(privateDir_).path(next));
        }
        older = generation_ - 1;
    }

    struct Item {
        std::string key;
        SharedText body;
        std::int64_t modifiedNs;
        std::uint64_t version;
    };
    std::vector<Item> items;
    {
        Lock lock(mutex_);
        if (last) older = generation_;
        items.reserve(dirty_);
        for (const auto& [key, entry] : entries_)
            if (entry.dirty)
                items.push_back({key, entry.present ? entry.body : nullptr, entry.modifiedNs, entry.version});
    }
    // Flushed a slice at a time: a flush of the whole file system holds up the journal's flushes, and
    // with them every upload, for as long as it has to write, so none may have much to write.
    bool ok = true;
    for (size_t i = 0; i < items.size(); ++i) {
        ok = write_file(root_ + items[i].key, items[i].body, items[i].modifiedNs) && ok;
        if (i % CheckpointSlice == CheckpointSlice - 1) ok = sync_file_system(root_) && ok;
    }
    ok = sync_file_system(root_) && ok;
    if (!ok) {
        // The journals stay: the next checkpoint, or a replay, writes these files again.
        log_line(QStringLiteral("state files: cannot write or sync the changed files"));
        return false;
    }
    {
        Lock lock(mutex_);
        for (const Item& item : items) {
            const auto found = entries_.find(item.key);
            if (found == entries_.end() || found->second.version != item.version) continue;
            found->second.dirty = false;
            --dirty_;
            if (!found->second.present) {
                entries_.erase(found);
                ++forgotten_;
            }
        }
        evict_clean(lock);
    }
    const JournalFiles journals(privateDir_);
    for (const quint64 generation : journals.present())
        if (generation <= older) QFile::remove(journals.path(generation));
    return true;
}

void StateFiles::evict_clean(Lock&)
{
    if (entries_.size() <= settings_.maxCached + dirty_) return;
    // Any clean file will do: a busy game is back in memory with its next upload or GET.
    for (auto it = entries_.begin();
         it != entries_.end() && entries_.size() > settings_.maxCached + dirty_;) {
        if (it->second.dirty) {
            ++it;
            continue;
        }
        it = entries_.erase(it);
        ++forgotten_;
    }
}

bool StateFiles::write_files()
{
    return checkpoint(false);
}

void StateFiles::close()
{
    {
        Lock lock(mutex_);
        if (!opened_) return;
        opened_ = false;
        closing_ = true;
        writerStopping_ = true;
        journalWake_.notify_one();
        writerWake_.notify_one();
    }
    if (journalThread_.joinable()) journalThread_.join();
    if (writerThread_.joinable()) writerThread_.join();
    if (figures_.flushes > 0)
        log_line(QStringLiteral(
                     "state journal: %1 changes in %2 flushes, %3 of them over %4 ms, the longest %5 ms")
                     .arg(figures_.changes)
                     .arg(figures_.flushes)
                     .arg(figures_.slow)
                     .arg(SlowFlushNs / 1000000)
                     .arg(double(figures_.longestNs) / 1e6, 0, 'f', 1));
    if (checkpoint(true)) {
        ::close(journalFd_);
        journalFd_ = -1;
        const JournalFiles journals(privateDir_);
        for (const quint64 generation : journals.present())
            QFile::remove(journals.path(generation));
    }
}

std::optional<StoredState> StateFiles::get_cached(std::string_view relative)
{
    Lock lock(mutex_);
    const auto found = entries_.find(relative);
    if (found == entries_.end() || !found->second.present) return std::nullopt;
    return StoredState{found->second.body, found->second.modifiedNs};
}

std::optional<StoredState> StateFiles::get(const QString& path)
{
    const std::optional<std::string> key = key_of(path);
    if (!key) return std::nullopt;
    std::uint64_t forgotten = 0;
    {
        Lock lock(mutex_);
        if (const auto found = entries_.find(*key); found != entries_.end()) {
            if (!found->second.present) return std::nullopt;
            return StoredState{found->second.body, found->second.modifiedNs};
        }
        forgotten = forgotten_;
    }
    // Read without the lock, which every upload takes. A change stored meanwhile is in memory and wins;
    // one already written and dropped from memory could be newer than what was read, so then what was
    // read is answered but not kept.
    const std::optional<FileContent> content = read_whole_file(path);
    Lock lock(mutex_);
    if (const auto found = entries_.find(*key); found != entries_.end()) {
        if (!found->second.present) return std::nullopt;
        return StoredState{found->second.body, found->second.modifiedNs};
    }
    if (!content) return std::nullopt;
    StoredState state{std::make_shared<const std::string>(content->bytes.toStdString()), content->modifiedNs};
    if (forgotten_ == forgotten && entries_.size() < settings_.maxCached + dirty_) {
        Entry& entry = entries_[*key];
        entry.body = state.body;
        entry.modifiedNs = state.modifiedNs;
    }
    return state;
}

bool StateFiles::exists(const QString& path)
{
    const std::optional<std::string> key = key_of(path);
    if (!key) return false;
    {
        Lock lock(mutex_);
        if (const auto found = entries_.find(*key); found != entries_.end()) return found->second.present;
    }
    return file_exists(path);
}

bool StateFiles::expire(const QString& path, time_t cutoff)
{
    const std::optional<std::string> key = key_of(path);
    if (!key) return false;
    Lock lock(mutex_);
    if (const auto found = entries_.find(*key); found != entries_.end()) {
        if (found->second.dirty || found->second.modifiedNs / 1000000000 >= cutoff) return false;
        entries_.erase(found);
        ++forgotten_;
    }
    struct stat info {};
    const QByteArray name = QFile::encodeName(path);
    if (::stat(name.constData(), &info) != 0 || info.st_mtim.tv_sec >= cutoff) return false;
    return ::unlink(name.constData()) == 0;
}

} // namespace trevonia::server
