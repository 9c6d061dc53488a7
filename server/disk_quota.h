#pragma once
// What clients may add to the data folder: each address a few new games (state files the server has
// not seen) and new chat pages an hour, and the folder as a whole a fixed number of each. Updates of
// what exists are never counted: a client over its bound still plays the games it has.
#include "server/reply.h"

#include <QHash>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <mutex>
#include <optional>

namespace trevonia::server {

struct QuotaLimits {
    int perAddress = 50;       // of each kind an hour; 0: no bound
    qint64 window = 3600;      // seconds
    qint64 maxGames = 100000;  // state files in the folder
    qint64 maxPages = 100000;  // chat pages in the folder
    int maxAddresses = 100000; // addresses remembered at once, about 100 bytes each
};

class DiskQuota {
public:
    enum class Kind { Game, ChatPage };
    using Limits = QuotaLimits;
    // Seconds on any steady scale; the wall clock when empty.
    using Clock = std::function<qint64()>;

    explicit DiskQuota(Limits limits = {}, Clock clock = {});
    void set_per_address(int perAddress);

    // The HTTP status that refuses a new file of this kind from `client` (429: the address made enough
    // of them lately, 507: the folder holds enough), or empty when it may be made; then it is counted.
    std::optional<int> take(Kind kind, const QString& client);
    // How many files of each kind the folder holds, as counted by a sweep.
    void set_counts(qint64 games, qint64 pages);
    qint64 count(Kind kind) const;

private:
    struct Usage {
        qint64 since = 0;
        int games = 0;
        int pages = 0;
    };
    qint64 now() const;
    // Forgets the addresses whose window has passed; the caller holds the mutex.
    void forget_old(qint64 now);

    Limits limits_;
    Clock clock_;
    mutable std::mutex mutex_;
    QHash<QString, Usage> addresses_;
    qint64 nextForget_ = 0;
    qint64 games_ = 0;
    qint64 pages_ = 0;
};

// The answer to a refused new file, with the status take() gave.
Reply quota_refusal(int status);

// The key an address is counted under: itself, or for IPv6 its /64 network, which one client usually
// holds whole.
QString quota_key(const QString& client);

} // namespace trevonia::server
