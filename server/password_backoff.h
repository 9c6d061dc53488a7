#pragma once
// Slows password guessing: after a few wrong passwords for one login, or from one address, passwords
// are not checked for a while, longer with every further failure. Held in memory, bounded in size.
#include <QHash>
#include <QString>
#include <chrono>
#include <list>
#include <mutex>

namespace trevonia::server {

struct BackoffLimits {
    int freePerLogin = 5;
    // Several players may share an address.
    int freePerAddress = 20;
    std::chrono::seconds first{2}; // doubled with every failure after the free ones
    std::chrono::seconds longest{60};
    std::chrono::minutes forget{15}; // failures this old no longer count
    int keys = 50000;                // logins, and addresses, remembered at most
};

class PasswordBackoff {
public:
    using Clock = std::chrono::steady_clock;

    explicit PasswordBackoff(BackoffLimits limits = {});
    // Zero when the password may be checked now; otherwise how long until it may.
    Clock::duration wait(const QString& login, const QString& address, Clock::time_point now);
    void failed(const QString& login, const QString& address, Clock::time_point now);
    // Clears the login's failures, not the address's: signing in to one's own account must not wash
    // away the guesses at others'.
    void succeeded(const QString& login);
    // Logins and addresses remembered.
    size_t size();

private:
    struct Failures {
        int count = 0;
        Clock::time_point last;
        Clock::time_point until;
    };
    // Least recently failed first out when full: a flood of new keys evicts old ones, it never grows.
    class Table {
    public:
        Table(int freeFailures, const BackoffLimits& limits) : free_(freeFailures), limits_(limits) {}
        Clock::duration wait(const QString& key, Clock::time_point now);
        void failed(const QString& key, Clock::time_point now);
        void forget(const QString& key);
        size_t size() const { return order_.size(); }

    private:
        using Order = std::list<std::pair<QString, Failures>>;
        const int free_;
        const BackoffLimits& limits_;
        Order order_; // most recent failure first
        QHash<QString, Order::iterator> index_;
    };

    const BackoffLimits limits_;
    std::mutex mutex_;
    Table logins_;
    Table addresses_;
};

} // namespace trevonia::server
