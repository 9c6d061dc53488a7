/*
 * Keeps accounts, charges, per-game rounds, game ends, awards and player-code bindings in one
 * SQLite connection. Statement and Transaction wrap prepared statements and BEGIN/COMMIT so that
 * every early return finalises and rolls back. Each public method holds mutex_ for its whole run,
 * and open must succeed before any other call. charge, end_game and award form a cycle per game
 * code. A named charge records the seat under the code's current round. end_game stores the result
 * of that round and moves the code on to the next round. award recomputes what the latest ended
 * round earned the seat and credits it once.
 */
#include "server/accounts_db.h"

#include "game/game_types.h"
#include "outcome/outcome.h"

#include "server/log.h"

#include <QDateTime>
#include <QFile>
#include <sqlite3.h>

namespace trevonia::server {

namespace {

// Each table is created only when missing, so running this on every open keeps existing rows.
// games holds the current round of each code, and game_charges, game_ends and game_awards include
// that round in their keys, so each game played under one code is paid, ended and awarded
// separately.
const char Schema[] = R"(
CREATE TABLE IF NOT EXISTS accounts(
  id INTEGER PRIMARY KEY, login TEXT NOT NULL UNIQUE, hash TEXT NOT NULL, token TEXT NOT NULL,
  points INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS monthly_games(
  account_id INTEGER NOT NULL, month TEXT NOT NULL, games INTEGER NOT NULL, PRIMARY KEY(account_id, month));
CREATE TABLE IF NOT EXISTS charges(
  id INTEGER PRIMARY KEY, account_id INTEGER NOT NULL, player_code TEXT NOT NULL, game_type INTEGER NOT NULL,
  amount INTEGER NOT NULL, charged_at TEXT NOT NULL, awarded INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS games(
  game_type INTEGER NOT NULL, game_code TEXT NOT NULL, verified INTEGER NOT NULL, round INTEGER NOT NULL,
  PRIMARY KEY(game_type, game_code));
CREATE TABLE IF NOT EXISTS game_ends(
  game_type INTEGER NOT NULL, game_code TEXT NOT NULL, round INTEGER NOT NULL, verified INTEGER NOT NULL,
  score1 INTEGER NOT NULL, score2 INTEGER NOT NULL, score3 INTEGER NOT NULL, place INTEGER NOT NULL,
  ended_at TEXT NOT NULL, PRIMARY KEY(game_type, game_code, round));
CREATE TABLE IF NOT EXISTS game_charges(
  account_id INTEGER NOT NULL, game_type INTEGER NOT NULL, game_code TEXT NOT NULL, seat INTEGER NOT NULL,
  round INTEGER NOT NULL, charge_id INTEGER NOT NULL, PRIMARY KEY(account_id, game_type, game_code, seat, round));
CREATE TABLE IF NOT EXISTS game_awards(
  game_type INTEGER NOT NULL, game_code TEXT NOT NULL, round INTEGER NOT NULL, seat INTEGER NOT NULL,
  account_id INTEGER NOT NULL, amount INTEGER NOT NULL, awarded_at TEXT NOT NULL,
  PRIMARY KEY(game_type, game_code, round, seat));
)";

// A player code answers in one public file: it belongs to the login that first signed in with it.
const char BindingSchema[] = R"(
CREATE TABLE IF NOT EXISTS player_logins(
  player_code TEXT PRIMARY KEY, account_id INTEGER NOT NULL, bound_at TEXT NOT NULL);
)";

// A prepared statement that finalises itself.
class Statement {
public:
    // A failed prepare leaves stmt_ null; step then reports SQLITE_ERROR, so callers that check
    // step see the failure.
    Statement(sqlite3* db, const char* sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
    }
    // sqlite3_finalize accepts a null statement and does nothing.
    ~Statement() { sqlite3_finalize(stmt_); }
    bool ok() const { return stmt_ != nullptr; }
    Statement& bind(int i, qint64 v)
    {
        sqlite3_bind_int64(stmt_, i, v);
        return *this;
    }
    Statement& bind(int i, const QString& v)
    {
        const QByteArray bytes = v.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text. This is required because bytes is destroyed
        // when the method returns.
        sqlite3_bind_text(stmt_, i, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int i, const std::string& v)
    {
        sqlite3_bind_text(stmt_, i, v.data(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    int step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
    // Ends a read early, so that it does not hold the transaction open.
    void reset() { sqlite3_reset(stmt_); }
    qint64 integer(int i) { return sqlite3_column_int64(stmt_, i); }
    QString text(int i)
    {
        // A NULL column gives a null pointer, which fromUtf8 turns into an empty string.
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i)));
    }
    std::string bytes(int i)
    {
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
        // NULL becomes an empty string; the copy stops at the first zero byte.
        return t ? t : "";
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Commits when finished, rolls back when left early.
class Transaction {
public:
    explicit Transaction(sqlite3* db) : db_(db)
    {
        // IMMEDIATE takes the write lock at the start, so a transaction that reads and then writes
        // cannot fail halfway while upgrading its lock. A held lock is waited for under the busy
        // timeout set in open.
        ok_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~Transaction()
    {
        // Rolls back only when BEGIN succeeded and no commit went through; a failed commit also
        // ends here.
        if (ok_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    bool ok() const { return ok_; }
    bool commit()
    {
        const bool done = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        // Clearing ok_ after a successful COMMIT keeps the destructor from issuing a ROLLBACK
        // outside any transaction.
        if (done) ok_ = false;
        return done;
    }

private:
    sqlite3* db_;
    bool ok_ = false;
};

QString now_text()
{
    return QDateTime::currentDateTime().toString(Qt::ISODate);
}

} // namespace

AccountsDb::~AccountsDb()
{
    // Every Statement is local to a method, so none is left unfinalised when the connection
    // closes.
    sqlite3_close(db_);
}

bool AccountsDb::exec(const char* sql)
{
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool AccountsDb::open(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // FULLMUTEX serialises use of the single connection across threads. mutex_ adds to this by
    // making all the statements of one method run as one unit.
    if (sqlite3_open_v2(name.constData(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        log_line(QStringLiteral("accounts: cannot open %1").arg(path));
        return false;
    }
    // The command line tool may change points while the server runs.
    sqlite3_busy_timeout(db_, 10000);
    // Owner-only access for the file that holds password hashes; the result is not checked.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    // WAL lets readers go on while another connection writes. The chain stops at the first
    // failure, so false may leave the schema only partly created.
    return exec("PRAGMA journal_mode=WAL") && exec(Schema) && exec(BindingSchema);
}

AddResult AccountsDb::add_account(const QString& login, const std::string& hash, const QString& token,
                                  int points)
{
    std::lock_guard lock(mutex_);
    Statement insert(db_, "INSERT INTO accounts(login, hash, token, points) VALUES(?1, ?2, ?3, ?4)");
    insert.bind(1, login).bind(2, hash).bind(3, token).bind(4, points);
    const int rc = insert.step();
    if (rc == SQLITE_DONE) return AddResult::Added;
    // Any constraint failure, such as a login already in the UNIQUE column, is reported as Exists;
    // any other error is reported as Failed.
    return rc == SQLITE_CONSTRAINT ? AddResult::Exists : AddResult::Failed;
}

std::optional<Account> AccountsDb::find(const QString& login)
{
    std::lock_guard lock(mutex_);
    Statement select(db_, "SELECT id, login, hash, token, points FROM accounts WHERE login = ?1");
    select.bind(1, login);
    // The login must match exactly under SQLite's default binary collation. Anything but a row,
    // including an error, gives nullopt.
    if (select.step() != SQLITE_ROW) return std::nullopt;
    return Account{select.integer(0), select.text(1), select.bytes(2), select.text(3),
                   int(select.integer(4))};
}

bool AccountsDb::set_points(const QString& login, int points)
{
    std::lock_guard lock(mutex_);
    Statement update(db_, "UPDATE accounts SET points = ?2 WHERE login = ?1");
    update.bind(1, login).bind(2, points);
    // Exactly one row must change, so an unknown login returns false even though the UPDATE itself
    // succeeded.
    return update.step() == SQLITE_DONE && sqlite3_changes(db_) == 1;
}

int AccountsDb::rated_one_games(qint64 accountId, const QString& month)
{
    std::lock_guard lock(mutex_);
    Statement select(db_, "SELECT games FROM monthly_games WHERE account_id = ?1 AND month = ?2");
    select.bind(1, accountId).bind(2, month);
    // No row for the month counts as 0 games.
    return select.step() == SQLITE_ROW ? int(select.integer(0)) : 0;
}

ChargeResult AccountsDb::charge(qint64 accountId, const QString& playerCode, int gameType, int amount,
                                const QString& month, int monthlyLimit, const QString& gameCode, int seat)
{
    std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    if (!transaction.ok()) return ChargeResult::Failed;
    // Only a non-empty code with seat 1 to 3 makes a charge named. Any other seat, such as 0 or 4,
    // charges with no duplicate check and no game_charges row.
    const bool named = !gameCode.isEmpty() && seat >= 1 && seat <= 3;
    qint64 round = 0;
    if (named) {
        Statement current(db_, "SELECT round FROM games WHERE game_type = ?1 AND game_code = ?2");
        current.bind(1, gameType).bind(2, gameCode);
        // With no games row yet the round is 0, the round that end_game will later close first.
        if (current.step() == SQLITE_ROW) round = current.integer(0);
        current.reset();
        // A client that did not hear the answer asks again: the seat is paid for already.
        Statement paid(db_, "SELECT 1 FROM game_charges WHERE account_id = ?1 AND game_type = ?2 AND "
                            "game_code = ?3 AND seat = ?4 AND round = ?5");
        paid.bind(1, accountId).bind(2, gameType).bind(3, gameCode).bind(4, seat).bind(5, round);
        // This and every early return below leave the Transaction to roll back, so no partial
        // charge stands.
        if (paid.step() == SQLITE_ROW) return ChargeResult::AlreadyPaid;
    }
    if (game_type(gameType).rated_one_player()) {
        Statement games(db_, "SELECT games FROM monthly_games WHERE account_id = ?1 AND month = ?2");
        games.bind(1, accountId).bind(2, month);
        // A missing row counts as no games. With a limit of 10, the charge is refused once 10 are
        // already counted: the tenth is allowed and the eleventh is not.
        const bool reached = games.step() == SQLITE_ROW && games.integer(0) >= monthlyLimit;
        games.reset();
        if (reached) return ChargeResult::LimitReached;
    }
    // The balance test and the deduction happen in one statement; with 30 points and an amount of
    // 50, no row changes.
    Statement take(db_, "UPDATE accounts SET points = points - ?2 WHERE id = ?1 AND points >= ?2");
    take.bind(1, accountId).bind(2, amount);
    if (take.step() != SQLITE_DONE) return ChargeResult::Failed;
    // No changed row means either too few points or no account with this id, and both are reported
    // as NotEnoughPoints.
    if (sqlite3_changes(db_) != 1) return ChargeResult::NotEnoughPoints;
    Statement record(db_, "INSERT INTO charges(account_id, player_code, game_type, amount, charged_at) "
                          "VALUES(?1, ?2, ?3, ?4, ?5)");
    record.bind(1, accountId).bind(2, playerCode).bind(3, gameType).bind(4, amount).bind(5, now_text());
    if (record.step() != SQLITE_DONE) return ChargeResult::Failed;
    if (named) {
        Statement tie(db_,
                      "INSERT INTO game_charges(account_id, game_type, game_code, seat, round, charge_id) "
                      "VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
        // last_insert_rowid is the id of the charges row just inserted, since no other insert ran
        // on the connection in between while the lock was held.
        tie.bind(1, accountId)
            .bind(2, gameType)
            .bind(3, gameCode)
            .bind(4, seat)
            .bind(5, round)
            .bind(6, sqlite3_last_insert_rowid(db_));
        if (tie.step() != SQLITE_DONE) return ChargeResult::Failed;
    }
    // The month counter grows only after the points were taken, so a charge refused for too few
    // points does not count against the limit.
    if (game_type(gameType).rated_one_player()) {
        Statement count(db_, "INSERT INTO monthly_games(account_id, month, games) VALUES(?1, ?2, 1) "
                             "ON CONFLICT(account_id, month) DO UPDATE SET games = games + 1");
        count.bind(1, accountId).bind(2, month);
        if (count.step() != SQLITE_DONE) return ChargeResult::Failed;
    }
    // If the commit fails, the destructor rolls back and the points are returned.
    return transaction.commit() ? ChargeResult::Charged : ChargeResult::Failed;
}

namespace {

// What the end earned a seat, in the points the client asks for.
int award_due(int gameType, int seat, const GameEnd& end)
{
    const GameTypeFacts& type = game_type(gameType);
    // Unrated types, unverified ends and seats outside 1 to the type's player count earn 0.
    if (!type.rated || !end.verified || seat < 1 || seat > type.players) return 0;
    // A one-player game is judged by its score and records place. A network game is judged by the
    // three seat scores, with the remaining three FinalScores fields left empty.
    const Outcome outcome =
        type.players == 1
            ? one_player_outcome(gameType, end.score1, end.place)
            : network_outcome(gameType, seat, FinalScores{end.score1, end.score2, end.score3, {}, {}, {}});
    // The award comes as text; an empty award gives 0, and toInt also gives 0 for text that is not
    // a number.
    return outcome.award.isEmpty() ? 0 : outcome.award.toInt();
}

} // namespace

bool AccountsDb::award(qint64 accountId, int gameType, int amount, const QString& gameCode, int seat)
{
    // Checked before locking: an empty code or an amount below 1 never credits.
    if (gameCode.isEmpty() || amount < 1) return false;
    std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    if (!transaction.ok()) return false;
    // Only the highest round ended under the code is considered; once rounds 0 and 1 have ended,
    // only round 1 can be awarded.
    Statement last(db_, "SELECT round, verified, score1, score2, score3, place FROM game_ends "
                        "WHERE game_type = ?1 AND game_code = ?2 ORDER BY round DESC LIMIT 1");
    last.bind(1, gameType).bind(2, gameCode);
    if (last.step() != SQLITE_ROW) return false;
    const qint64 round = last.integer(0);
    const GameEnd end{last.integer(1) != 0, int(last.integer(2)), int(last.integer(3)), int(last.integer(4)),
                      int(last.integer(5))};
    last.reset();
    // The client's amount must equal the recomputed award exactly; a higher or lower claim is
    // refused, not corrected.
    if (award_due(gameType, seat, end) != amount) return false;
    Statement paid(db_, "SELECT 1 FROM game_charges WHERE account_id = ?1 AND game_type = ?2 AND "
                        "game_code = ?3 AND seat = ?4 AND round = ?5");
    paid.bind(1, accountId).bind(2, gameType).bind(3, gameCode).bind(4, seat).bind(5, round);
    // The seat must have been charged to this account in that same round. A charge taken while
    // games.round was R matches the end that end_game wrote for round R.
    if (paid.step() != SQLITE_ROW) return false;
    paid.reset();
    // The key of the table lets each seat of each game be awarded once.
    Statement given(db_, "INSERT INTO game_awards(game_type, game_code, round, seat, account_id, amount, "
                         "awarded_at) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    given.bind(1, gameType)
        .bind(2, gameCode)
        .bind(3, round)
        .bind(4, seat)
        .bind(5, accountId)
        .bind(6, amount)
        .bind(7, now_text());
    // A second claim for the same game, round and seat breaks the primary key, so the insert fails
    // and no second credit is made.
    if (given.step() != SQLITE_DONE) return false;
    Statement credit(db_, "UPDATE accounts SET points = points + ?2 WHERE id = ?1");
    credit.bind(1, accountId).bind(2, amount);
    if (credit.step() != SQLITE_DONE) return false;
    // The insert and the credit commit together or not at all.
    return transaction.commit();
}

std::optional<GameStatus> AccountsDb::game_status(int gameType, const QString& gameCode)
{
    std::lock_guard lock(mutex_);
    Statement select(db_, "SELECT verified, round FROM games WHERE game_type = ?1 AND game_code = ?2");
    select.bind(1, gameType).bind(2, gameCode);
    const int rc = select.step();
    if (rc == SQLITE_ROW) return GameStatus{select.integer(0) != 0, int(select.integer(1))};
    // No row gives the defaults, verified with round 0; only a failed step gives nullopt.
    if (rc == SQLITE_DONE) return GameStatus{};
    return std::nullopt;
}

bool AccountsDb::set_game_verified(int gameType, const QString& gameCode, bool verified)
{
    std::lock_guard lock(mutex_);
    // A new game starts at round 0. An existing game keeps its round and changes only verified.
    Statement upsert(db_, "INSERT INTO games(game_type, game_code, verified, round) VALUES(?1, ?2, ?3, 0) "
                          "ON CONFLICT(game_type, game_code) DO UPDATE SET verified = excluded.verified");
    upsert.bind(1, gameType).bind(2, gameCode).bind(3, verified ? 1 : 0);
    return upsert.step() == SQLITE_DONE;
}

bool AccountsDb::end_game(int gameType, const QString& gameCode, int round, const GameEnd& end)
{
    std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    if (!transaction.ok()) return false;
    // OR REPLACE lets a repeated end of the same round overwrite the stored scores instead of
    // failing.
    Statement insert(db_, "INSERT OR REPLACE INTO game_ends(game_type, game_code, round, verified, score1, "
                          "score2, score3, place, ended_at) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    insert.bind(1, gameType)
        .bind(2, gameCode)
        .bind(3, round)
        .bind(4, end.verified ? 1 : 0)
        .bind(5, end.score1)
        .bind(6, end.score2)
        .bind(7, end.score3)
        .bind(8, end.place)
        .bind(9, now_text());
    if (insert.step() != SQLITE_DONE) return false;
    // Moves the code to the next round: ending round 2 stores 3, so later charges and duplicate
    // checks use a new round. An existing row keeps its verified flag, and a new row takes it from
    // end.
    Statement next(db_, "INSERT INTO games(game_type, game_code, verified, round) VALUES(?1, ?2, ?3, ?4) "
                        "ON CONFLICT(game_type, game_code) DO UPDATE SET round = excluded.round");
    next.bind(1, gameType).bind(2, gameCode).bind(3, end.verified ? 1 : 0).bind(4, round + 1);
    if (next.step() != SQLITE_DONE) return false;
    return transaction.commit();
}

} // namespace trevonia::server

namespace trevonia::server {

std::optional<QString> AccountsDb::bound_login(const QString& playerCode)
{
    std::lock_guard lock(mutex_);
    Statement select(db_, "SELECT accounts.login FROM player_logins JOIN accounts "
                          "ON accounts.id = player_logins.account_id WHERE player_code = ?1");
    select.bind(1, playerCode);
    // Because of the inner join, a code bound to an account id with no accounts row also gives
    // nullopt.
    if (select.step() != SQLITE_ROW) return std::nullopt;
    return select.text(0);
}

bool AccountsDb::bind_player(const QString& playerCode, qint64 accountId)
{
    std::lock_guard lock(mutex_);
    // OR IGNORE keeps the first binding. Binding a code already held by another account changes
    // nothing and still returns true.
    Statement insert(db_, "INSERT OR IGNORE INTO player_logins(player_code, account_id, bound_at) "
                          "VALUES(?1, ?2, ?3)");
    insert.bind(1, playerCode).bind(2, accountId).bind(3, now_text());
    return insert.step() == SQLITE_DONE;
}

bool AccountsDb::unbind_player(const QString& playerCode)
{
    std::lock_guard lock(mutex_);
    Statement remove(db_, "DELETE FROM player_logins WHERE player_code = ?1");
    remove.bind(1, playerCode);
    // Exactly one changed row tells a removed binding apart from a code that had none.
    return remove.step() == SQLITE_DONE && sqlite3_changes(db_) == 1;
}

} // namespace trevonia::server
