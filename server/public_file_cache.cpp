#include "server/public_file_cache.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace trevonia::server {

namespace {
// Bounds per event loop: a few thousand live games' files fit, and a descriptor is held for each, so
// at most an eighth of the descriptors the process may open.
constexpr size_t MaxEntries = 2048;
constexpr size_t MaxBytes = 32 * 1024 * 1024;
constexpr size_t MaxFileBytes = 1024 * 1024;

bool same_file(const struct stat& a, const struct stat& b)
{
    return a.st_ino == b.st_ino && a.st_dev == b.st_dev && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

bool read_all(int fd, std::string& out, size_t size)
{
    out.resize(size);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, out.data() + done, size - done, off_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        done += size_t(n);
    }
    out.resize(done);
    return true;
}

std::string_view content_type(FileKind kind)
{
    const bool page = kind == FileKind::ChatPage || kind == FileKind::NonePage;
    return page ? std::string_view("text/html; charset=utf-8")
                : std::string_view("text/plain; charset=windows-1251");
}

// Every write replaces the file, so its inode and nanosecond stamp tell versions apart where the
// whole-second Last-Modified cannot.
std::string etag_of(const struct stat& info)
{
    char text[80];
    std::snprintf(text, sizeof text, "\"%llx-%llx-%llx.%lx\"", (unsigned long long)info.st_ino,
                  (unsigned long long)info.st_size, (unsigned long long)info.st_mtim.tv_sec,
                  long(info.st_mtim.tv_nsec));
    return text;
}

ServedFile served_state(const StoredState& state)
{
    // The store stamps every version apart, to the nanosecond.
    char etag[48];
    std::snprintf(etag, sizeof etag, "\"%llx-%zx\"", (unsigned long long)state.modifiedNs,
                  state.body->size());
    return ServedFile{state.body, content_type(FileKind::StateFile), time_t(state.modifiedNs / 1000000000),
                      etag};
}

} // namespace

PublicFileCache::PublicFileCache(const DataFolder& folder, StateFiles& states)
    : folder_(folder), states_(states), maxEntries_(MaxEntries)
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        maxEntries_ = std::clamp<size_t>(size_t(limit.rlim_cur) / 8, 1, MaxEntries);
}

PublicFileCache::~PublicFileCache()
{
    for (auto& [url, entry] : entries_)
        if (entry.fd >= 0) ::close(entry.fd);
}

std::optional<ServedFile> PublicFileCache::find(const std::string& urlPath)
{
    // Only names the store took in as state files are in it, so this needs no check of the name.
    if (urlPath.size() > 1)
        if (const std::optional<StoredState> state = states_.get_cached(std::string_view(urlPath).substr(1)))
            return served_state(*state);
    auto found = entries_.find(urlPath);
    if (found != entries_.end()) {
        Entry& entry = found->second;
        struct stat now {};
        if (::stat(entry.path.c_str(), &now) == 0 && same_file(now, entry.info))
            return ServedFile{entry.body, entry.contentType, entry.info.st_mtim.tv_sec, entry.etag};
        // Replaced or gone: read it again below.
        bytes_ -= entry.body->size();
        ::close(entry.fd);
        entries_.erase(found);
    }
    const std::optional<PublicFile> file = folder_.public_file(urlPath);
    if (!file) return std::nullopt;
    if (file->kind == FileKind::StateFile) {
        const std::optional<StoredState> state = states_.get(file->path);
        if (!state) return std::nullopt;
        return served_state(*state);
    }
    Entry entry;
    entry.path = QFile::encodeName(file->path).toStdString();
    entry.contentType = content_type(file->kind);
    int error = load(entry);
    if (error == EMFILE || error == ENFILE) {
        // Out of descriptors: the cache gives some back rather than fail a file that exists.
        for (size_t n = entries_.size() / 2 + 1; n > 0 && !entries_.empty(); --n)
            evict_one();
        error = load(entry);
    }
    if (error != 0) return std::nullopt;
    if (entry.body->size() > MaxFileBytes) {
        ::close(entry.fd);
        return ServedFile{entry.body, entry.contentType, entry.info.st_mtim.tv_sec, entry.etag};
    }
    while (!entries_.empty() && (entries_.size() >= maxEntries_ || bytes_ + entry.body->size() > MaxBytes))
        evict_one();
    bytes_ += entry.body->size();
    const Entry& kept = entries_.emplace(urlPath, std::move(entry)).first->second;
    return ServedFile{kept.body, kept.contentType, kept.info.st_mtim.tv_sec, kept.etag};
}

int PublicFileCache::load(Entry& entry)
{
    entry.fd = ::open(entry.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (entry.fd < 0) return errno;
    // What is read belongs to the descriptor's own inode, whatever replaces the path meanwhile.
    std::string body;
    if (::fstat(entry.fd, &entry.info) != 0 || !S_ISREG(entry.info.st_mode) ||
        !read_all(entry.fd, body, size_t(entry.info.st_size))) {
        ::close(entry.fd);
        return EIO;
    }
    entry.body = std::make_shared<const std::string>(std::move(body));
    entry.etag = etag_of(entry.info);
    return 0;
}

void PublicFileCache::evict_one()
{
    // Any entry will do: the hot ones come back on their next request.
    auto victim = entries_.begin();
    bytes_ -= victim->second.body->size();
    ::close(victim->second.fd);
    entries_.erase(victim);
}

} // namespace trevonia::server
