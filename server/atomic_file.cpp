#include "server/atomic_file.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio> // renameat2
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trevonia::server {

namespace {

bool write_all(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += n;
    }
    return true;
}

// A rename is only as durable as the folder that records it.
bool sync_folder_of(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash > 0 ? path.left(slash) : QByteArray(".");
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

StagedFile::StagedFile(const QString& target, const QByteArray& bytes, std::optional<time_t> modified,
                       Durability durability)
    : target_(QFile::encodeName(target)), durability_(durability)
{
    QByteArray temp = QFile::encodeName(QFileInfo(target).path()) + '/' + TempPrefix + "XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return;
    // Served files must be readable by a web server running as another user.
    bool ok = ::fchmod(fd, 0644) == 0 && write_all(fd, bytes);
    if (ok && modified) {
        const timespec times[2] = {{*modified, 0}, {*modified, 0}};
        ok = ::futimens(fd, times) == 0;
    }
    // The data reaches the disk before the name points at it; the folder follows at the commit. Two
    // flushes per write are too many for state files, which go through a journal (state_files.h).
    if (ok && durability == Durability::Synced) ok = ::fdatasync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok)
        temp_ = temp;
    else
        ::unlink(temp.constData());
}

StagedFile::~StagedFile()
{
    if (!temp_.isEmpty()) ::unlink(temp_.constData());
}

bool StagedFile::commit()
{
    // Swapping the new file in is as atomic as a rename over the old one, and spares ext4 the flush
    // it starts whenever a rename replaces a file. The old content stays under the temporary name.
    if (committed_ || temp_.isEmpty()) return false;
    if (::renameat2(AT_FDCWD, temp_.constData(), AT_FDCWD, target_.constData(), RENAME_EXCHANGE) != 0) {
        if (::rename(temp_.constData(), target_.constData()) != 0) return false;
        temp_.clear();
    }
    committed_ = true;
    if (durability_ != Durability::Synced || sync_folder_of(target_)) return true;
    // A commit that fails leaves the file as it was, so that a retry does everything again (an
    // invitation whose state stood would never be mailed).
    undo();
    return false;
}

bool StagedFile::undo()
{
    if (!committed_) return false;
    const bool undone = temp_.isEmpty() ? ::unlink(target_.constData()) == 0 || errno == ENOENT
                                        : ::renameat2(AT_FDCWD, temp_.constData(), AT_FDCWD,
                                                      target_.constData(), RENAME_EXCHANGE) == 0;
    if (undone) committed_ = false;
    return undone;
}

bool write_atomically(const QString& path, const QByteArray& bytes, std::optional<time_t> modified,
                      Durability durability)
{
    StagedFile file(path, bytes, modified, durability);
    return file.commit();
}

bool file_exists(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0;
}

bool remove_file(const QString& path)
{
    return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT;
}

std::optional<FileContent> read_whole_file(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    FileContent content;
    content.modified = info.st_mtim.tv_sec;
    content.modifiedNs = std::int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    content.bytes.resize(qsizetype(info.st_size));
    qsizetype done = 0;
    while (done < content.bytes.size()) {
        const ssize_t n = ::read(fd, content.bytes.data() + done, size_t(content.bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
    ::close(fd);
    content.bytes.truncate(done);
    return content;
}

} // namespace trevonia::server
