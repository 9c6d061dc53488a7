#include "players/file_lock.h"

#include "players/record_file.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>

namespace trevonia {

namespace {

// A live window on this computer is recognised by its process; only a lock written elsewhere (a shared
// folder) is judged by its age, and no change holds a lock for anything near this long.
constexpr int StaleLockMs = 10000;
// Short steps, so a window waits hardly longer than the other window's write.
constexpr int PollMs = 5;

} // namespace

bool with_file_lock(const QString& path, const std::function<bool()>& change, QString* error, int waitMs)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        if (error) *error = QStringLiteral("Неможливо створити теку %1").arg(shown_path(folder));
        return false;
    }
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(StaleLockMs);
    const QDeadlineTimer deadline(waitMs);
    while (!lock.tryLock(0)) {
        if (lock.error() != QLockFile::LockFailedError) {
            if (error) *error = QStringLiteral("Неможливо записати файл %1").arg(shown_path(path));
            return false;
        }
        if (deadline.hasExpired()) {
            if (error)
                *error = QStringLiteral("Файл %1 надто довго змінює інше вікно гри. Закрийте зайві вікна "
                                        "гри й спробуйте ще раз.")
                             .arg(shown_path(path));
            return false;
        }
        QThread::msleep(PollMs);
    }
    return change();
}

} // namespace trevonia
