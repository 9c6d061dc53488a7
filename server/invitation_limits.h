#pragma once
// How many invitation mails one player code and one client address may have sent in an hour, so that
// the server cannot be used to mail strangers in bulk.
#include <QHash>
#include <QString>
#include <deque>
#include <mutex>

namespace trevonia::server {

class InvitationLimits {
public:
    // `mailsPerHour` for each player code and each address; 0 sends no mail at all. `maxKeys`: most
    // codes and addresses remembered each, the oldest forgotten first.
    explicit InvitationLimits(int mailsPerHour, int maxKeys = 10000);
    // Takes `mails` from the budgets of the code, of the address and of the whole server when all
    // three have room; false (nothing taken) otherwise. `nowMs`: a steady clock in milliseconds.
    // Thread-safe.
    bool take(const QString& playerCode, const QString& client, int mails, qint64 nowMs);
    // Codes, addresses and the server's own budget held in memory now.
    int remembered();

private:
    // One hour from the first mail of a key; a key whose hour is over starts afresh.
    class Table {
    public:
        explicit Table(int maxKeys) : maxKeys_(maxKeys) {}
        int used(const QString& key, qint64 nowMs);
        void add(const QString& key, int mails, qint64 nowMs);
        int size() const { return int(windows_.size()); }

    private:
        struct Window {
            qint64 start = 0;
            int used = 0;
        };
        void forget_old(qint64 nowMs);
        int maxKeys_;
        QHash<QString, Window> windows_;
        // Keys in the order their hours began, which is the order they end in.
        std::deque<std::pair<QString, qint64>> order_;
    };

    int perKey_;
    int perServer_;
    std::mutex mutex_;
    Table codes_;
    Table clients_;
    Table server_;
};

} // namespace trevonia::server
