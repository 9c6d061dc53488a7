/*
 * Writes each text as one line on stderr, prefixed with the local time in ISO form, and flushes it
 * at once.
 */
#include "server/log.h"

#include <QDateTime>
#include <cstdio>
#include <mutex>

namespace trevonia::server {

void log_line(const QString& text)
{
    static std::mutex mutex;
    const QByteArray line =
        (QDateTime::currentDateTime().toString(Qt::ISODate) + QLatin1Char(' ') + text + QLatin1Char('\n'))
            .toUtf8();
    // The line is built before the lock, and only the write is serialised, so threads never
    // interleave lines.
    std::lock_guard lock(mutex);
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

} // namespace trevonia::server
