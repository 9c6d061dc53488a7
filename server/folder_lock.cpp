/*
 * Keeps one server per data folder: an exclusive, non-blocking flock on the lock file in the
 * private folder, held for as long as the descriptor stays open, with the holder's process id
 * written into the file.
 */
#include "server/folder_lock.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace trevonia::server {

FolderLock::~FolderLock()
{
    if (fd_ >= 0) ::close(fd_);
}

FolderLock::Result FolderLock::lock(const DataFolder& folder)
{
    const QString path = folder.lock_path();
    if (!folder.prepare_private()) return Result::Failed;
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return Result::Failed;
    // Busy only when another process holds the lock; any other failure is Failed.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? Result::Busy : Result::Failed;
    }
    // Who holds the folder, for the message of a server started beside this one; the lock holds
    // without it.
    const std::string pid = std::to_string(::getpid()) + '\n';
    const bool noted =
        ::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) == ssize_t(pid.size());
    (void)noted;
    // The lock lasts while fd_ is open; the destructor's close releases it.
    fd_ = fd;
    return Result::Locked;
}

qint64 FolderLock::holder(const DataFolder& folder)
{
    QFile file(folder.lock_path());
    if (!file.open(QIODevice::ReadOnly)) return 0;
    // Reads at most 32 bytes; an unreadable file or text that is not a number gives 0.
    return file.read(32).trimmed().toLongLong();
}

} // namespace trevonia::server
