/*
 * Keeps two tables of recent password failures, one keyed by login and one by address, behind one
 * mutex. wait() answers with the longer of the two waits, failed() counts against both, and
 * succeeded() clears only the login. Each table is a list ordered by latest failure, plus a hash
 * from key to list node, so finding a key, moving it to the front and evicting the oldest all go
 * without a search.
 */
#include "server/password_backoff.h"

#include <algorithm>

namespace trevonia::server {

// The tables keep a reference to limits_, so limits_ must stay declared before them.
PasswordBackoff::PasswordBackoff(BackoffLimits limits)
    : limits_(limits), logins_(limits_.freePerLogin, limits_), addresses_(limits_.freePerAddress, limits_)
{
}

PasswordBackoff::Clock::duration PasswordBackoff::Table::wait(const QString& key, Clock::time_point now)
{
    const auto found = index_.constFind(key);
    if (found == index_.constEnd()) return {};
    const Failures& failures = found.value()->second;
    // A key whose last failure is older than `forget` is dropped here, so stale entries leave even
    // without new failures.
    if (now - failures.last >= limits_.forget) {
        forget(key);
        return {};
    }
    return std::max(Clock::duration::zero(), failures.until - now);
}

void PasswordBackoff::Table::failed(const QString& key, Clock::time_point now)
{
    auto found = index_.find(key);
    if (found == index_.end()) {
        if (int(order_.size()) >= limits_.keys) {
            index_.remove(order_.back().first);
            order_.pop_back();
        }
        order_.emplace_front(key, Failures{0, now, now});
        found = index_.insert(key, order_.begin());
    } else {
        order_.splice(order_.begin(), order_, found.value());
    }
    Failures& failures = order_.front().second;
    if (now - failures.last >= limits_.forget) failures.count = 0;
    failures.last = now;
    ++failures.count;
    // With 5 free failures, the fifth sets a 2 s wait and the sixth 4 s, then 8, 16 and 32, and
    // from the tenth on 60 s.
    const int over = failures.count - free_;
    if (over < 0) return;
    // 2^over times the first wait, without overflowing on a long run of failures.
    Clock::duration delay = limits_.first;
    for (int i = 0; i < over && delay < limits_.longest; ++i)
        delay *= 2;
    failures.until = now + std::min<Clock::duration>(delay, limits_.longest);
}

void PasswordBackoff::Table::forget(const QString& key)
{
    const auto found = index_.find(key);
    if (found == index_.end()) return;
    order_.erase(found.value());
    index_.erase(found);
}

PasswordBackoff::Clock::duration PasswordBackoff::wait(const QString& login, const QString& address,
                                                       Clock::time_point now)
{
    std::lock_guard lock(mutex_);
    return std::max(logins_.wait(login, now), addresses_.wait(address, now));
}

void PasswordBackoff::failed(const QString& login, const QString& address, Clock::time_point now)
{
    std::lock_guard lock(mutex_);
    logins_.failed(login, now);
    addresses_.failed(address, now);
}

void PasswordBackoff::succeeded(const QString& login)
{
    std::lock_guard lock(mutex_);
    logins_.forget(login);
}

size_t PasswordBackoff::size()
{
    std::lock_guard lock(mutex_);
    return logins_.size() + addresses_.size();
}

} // namespace trevonia::server
