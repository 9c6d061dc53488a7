#include "server/invitation_limits.h"

namespace trevonia::server {

namespace {

constexpr qint64 HourMs = 3600 * 1000;
// Many codes from many addresses still must not make the server a mail cannon: the whole server sends
// at most this many times what one player may. Real players invite a few friends a day.
constexpr int ServerFactor = 100;

} // namespace

InvitationLimits::InvitationLimits(int mailsPerHour, int maxKeys)
    : perKey_(mailsPerHour), perServer_(mailsPerHour * ServerFactor), codes_(maxKeys), clients_(maxKeys),
      server_(1)
{
}

bool InvitationLimits::take(const QString& playerCode, const QString& client, int mails, qint64 nowMs)
{
    static const QString whole = QStringLiteral("*");
    std::lock_guard lock(mutex_);
    if (codes_.used(playerCode, nowMs) + mails > perKey_ || clients_.used(client, nowMs) + mails > perKey_ ||
        server_.used(whole, nowMs) + mails > perServer_)
        return false;
    codes_.add(playerCode, mails, nowMs);
    clients_.add(client, mails, nowMs);
    server_.add(whole, mails, nowMs);
    return true;
}

int InvitationLimits::remembered()
{
    std::lock_guard lock(mutex_);
    return codes_.size() + clients_.size() + server_.size();
}

int InvitationLimits::Table::used(const QString& key, qint64 nowMs)
{
    forget_old(nowMs);
    const auto found = windows_.constFind(key);
    return found == windows_.constEnd() ? 0 : found->used;
}

void InvitationLimits::Table::add(const QString& key, int mails, qint64 nowMs)
{
    forget_old(nowMs);
    const auto found = windows_.find(key);
    if (found != windows_.end()) {
        found->used += mails;
        return;
    }
    // A flood of new codes or addresses pushes out the oldest: memory stays bounded, and a forgotten
    // key is still held by the other two budgets.
    while (int(order_.size()) >= maxKeys_) {
        windows_.remove(order_.front().first);
        order_.pop_front();
    }
    windows_.insert(key, Window{nowMs, mails});
    order_.emplace_back(key, nowMs);
}

void InvitationLimits::Table::forget_old(qint64 nowMs)
{
    while (!order_.empty() && nowMs - order_.front().second >= HourMs) {
        windows_.remove(order_.front().first);
        order_.pop_front();
    }
}

} // namespace trevonia::server
