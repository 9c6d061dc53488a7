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
enum class ChargeResult { Charged, AlreadyPaid, NotEnoughPoints, LimitReached, Failed };

// What the server knows of a network game (a type and a code): whether every upload of the game being
// played followed from the one before, and how many games under that code have ended before it.
struct GameStatus {
    bool verified = true;
    int round = 0;
};

// How a game ended, as its last upload showed it.
struct GameEnd {
    bool verified = false;
    int score1 = 0, score2 = 0, score3 = 0;
    int place = 0; // the records place a one-player game took, 0 for none
};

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
    // also counts against the month's limit. A charge that names its game (`gameCode`, `seat`) is taken
    // once per account, game and seat: until that game ends, the same charge again takes nothing.
    ChargeResult charge(qint64 accountId, const QString& playerCode, int gameType, int amount,
                        const QString& month, int monthlyLimit, const QString& gameCode = {}, int seat = 0);
    // Credits `amount` only when it is what the last game under `gameCode` earned `seat`: a game whose
    // end the server saw with every upload verified, charged to this account for that seat, and not
    // yet awarded for it.
    bool award(qint64 accountId, int gameType, int amount, const QString& gameCode, int seat);

    // A game nothing was written of is verified, with no game ended before it; nothing when the
    // database cannot be read.
    std::optional<GameStatus> game_status(int gameType, const QString& gameCode);
    bool set_game_verified(int gameType, const QString& gameCode, bool verified);
    // The game of round `round` under the code ended; later charges belong to the next game.
    bool end_game(int gameType, const QString& gameCode, int round, const GameEnd& end);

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
