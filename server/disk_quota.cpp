#include "server/disk_quota.h"

#include <QDateTime>
#include <algorithm>
#include <arpa/inet.h>
#include <limits>

namespace trevonia::server {

Reply quota_refusal(int status)
{
    return error_page(status, status == 507 ? "На сервері немає місця для нових ігор і чатів."
                                            : "Забагато нових ігор і чатів з цієї адреси.");
}

QString quota_key(const QString& client)
{
    if (!client.contains(QLatin1Char(':'))) return client;
    in6_addr address{};
    if (::inet_pton(AF_INET6, client.toLatin1().constData(), &address) != 1) return client;
    // An IPv4 client reached over IPv6 counts as itself.
    if (IN6_IS_ADDR_V4MAPPED(&address)) return client;
    QString key = QStringLiteral("v6:");
    for (int i = 0; i < 8; ++i)
        key += QString::number(address.s6_addr[i], 16).rightJustified(2, QLatin1Char('0'));
    return key;
}

DiskQuota::DiskQuota(Limits limits, Clock clock) : limits_(limits), clock_(std::move(clock)) {}

void DiskQuota::set_per_address(int perAddress)
{
    std::lock_guard lock(mutex_);
    limits_.perAddress = perAddress;
}

qint64 DiskQuota::now() const
{
    return clock_ ? clock_() : QDateTime::currentSecsSinceEpoch();
}

std::optional<int> DiskQuota::take(Kind kind, const QString& client)
{
    const qint64 time = now();
    std::lock_guard lock(mutex_);
    qint64& total = kind == Kind::Game ? games_ : pages_;
    if (total >= (kind == Kind::Game ? limits_.maxGames : limits_.maxPages)) return 507;
    if (limits_.perAddress > 0) {
        const QString key = quota_key(client);
        auto found = addresses_.find(key);
        if (found == addresses_.end()) {
            if (addresses_.size() >= limits_.maxAddresses) forget_old(time);
            // So many addresses at once is a flood from everywhere: nobody new gets in until some
            // window passes, and memory stays as it is.
            if (addresses_.size() >= limits_.maxAddresses) return 429;
            found = addresses_.insert(key, Usage{time, 0, 0});
        } else if (time - found->since >= limits_.window) {
            *found = Usage{time, 0, 0};
        }
        int& made = kind == Kind::Game ? found->games : found->pages;
        if (made >= limits_.perAddress) return 429;
        ++made;
    }
    ++total;
    return std::nullopt;
}

void DiskQuota::forget_old(qint64 now)
{
    // A full table of fresh addresses is not scanned again on every request: the next scan waits until
    // the oldest of them has passed its window.
    if (now < nextForget_) return;
    qint64 oldest = std::numeric_limits<qint64>::max();
    for (auto it = addresses_.begin(); it != addresses_.end();) {
        if (now - it->since >= limits_.window) {
            it = addresses_.erase(it);
        } else {
            oldest = std::min(oldest, it->since);
            ++it;
        }
    }
    nextForget_ = oldest == std::numeric_limits<qint64>::max() ? now : oldest + limits_.window;
}

void DiskQuota::set_counts(qint64 games, qint64 pages)
{
    std::lock_guard lock(mutex_);
    games_ = games;
    pages_ = pages;
}

qint64 DiskQuota::count(Kind kind) const
{
    std::lock_guard lock(mutex_);
    return kind == Kind::Game ? games_ : pages_;
}

} // namespace trevonia::server
