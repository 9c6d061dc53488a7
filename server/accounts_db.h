#pragma once
// Private account data in SQLite: logins, password hashes, points, monthly counters, the charges made,
// the results that earn an award and which login each player code belongs to.
#include <QString>
#include <mutex>
#include <optional>
#include <string>

struct sqlite3;

namespace trevonia::server {

struct Account {
    qint64 id = 0;
    QString login;
    std::string hash;
    QString token; // no longer a credential; kept so that older databases open unchanged
    int points = 0;
};

enum class AddResult { Added, Exists, Failed };
enum class ChargeResult { Charged, NotEnoughPoints, LimitReached, Failed };

class AccountsDb {
public:
    AccountsDb() = default;
    ~AccountsDb();
    AccountsDb(const AccountsDb&) = delete;
    AccountsDb& operator=(const AccountsDb&) = delete;

    bool open(const QString& path);

    AddResult add_account(const QString& login, const std::string& hash, const QString& token, int points);
    std::optional<Account> find(const QString& login);
    bool set_points(const QString& login, int points);
    // One-player rated games charged in the month ("yyyy-MM").
    int rated_one_games(qint64 accountId, const QString& month);

    // Takes `amount` points for a game of `gameType` started by `playerCode`; a one-player rated game
    // also counts against the month's limit.
    ChargeResult charge(qint64 accountId, const QString& playerCode, int gameType, int amount,
                        const QString& month, int monthlyLimit);
    // A one-player rated game of `playerCode` took a records place worth `award` points.
    bool add_known_result(const QString& playerCode, int award);
    // Credits an award only when it matches what the server knows: for type 7 an unclaimed records
    // place worth exactly `amount`, for types 8 and 9 at most the game's award; each needs an unawarded
    // charge of this account for that player and type, and uses it up.
    bool award(qint64 accountId, const QString& playerCode, int gameType, int amount);

    // The login a player code was first signed in with; none before that.
    std::optional<QString> bound_login(const QString& playerCode);
    // Binds the code to the account unless it is bound already; false when that cannot be written.
    bool bind_player(const QString& playerCode, qint64 accountId);
    // False when the code was bound to no login.
    bool unbind_player(const QString& playerCode);

private:
    bool exec(const char* sql);
    std::mutex mutex_;
    sqlite3* db_ = nullptr;
};

} // namespace trevonia::server
