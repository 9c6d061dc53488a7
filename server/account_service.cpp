#include "server/account_service.h"

#include "game/game_types.h"
#include "game/text1251.h"
#include "net/account_text.h"
#include "net/join_code.h"
#include "server/atomic_file.h"
#include "server/log.h"
#include "server/password_hash.h"

#include <QDate>

namespace trevonia::server {

namespace {

bool is_login_text(const QString& login)
{
    return !login.isEmpty() && login.size() <= 64 && !login.contains(QLatin1Char('*'));
}

QString op_name(AccountOp op)
{
    switch (op) {
    case AccountOp::Check:
        return QStringLiteral("check");
    case AccountOp::Charge:
        return QStringLiteral("charge");
    case AccountOp::Award:
        return QStringLiteral("award");
    }
    return {};
}

} // namespace

AccountService::AccountService(const DataFolder& folder, AccountsDb& db, AccountRules rules,
                               BackoffLimits backoff)
    : folder_(folder), db_(db), rules_(rules), backoff_(backoff)
{
}

int AccountService::fee(int gameType)
{
    return game_type(gameType).fee;
}

bool AccountService::write_reply(const QString& playerCode, const QString& login, const QString& word)
{
    const QString path =
        folder_.file(QStringLiteral("vembo/accounts/") + playerCode + QStringLiteral(".account"));
    if (write_atomically(path, to1251(build_account_file({login, QString(), word})))) return true;
    // The client reads its answer from this file: the word of an earlier request must not stand in
    // for the one that could not be written.
    log_line(QStringLiteral("account: cannot write the account file of %1").arg(playerCode));
    if (!remove_file(path))
        log_line(QStringLiteral("account: cannot remove the old account file of %1").arg(playerCode));
    return false;
}

Reply AccountService::handle(const QString& code, const QString& client)
{
    const std::optional<AccountRequest> request = parse_account_request(code);
    if (!request || !is_game_code(request->playerCode) || !is_login_text(request->login))
        return error_page(400, "Невірний запит.");
    const QString& player = request->playerCode;
    // Logged without the password, whichever way it came.
    const QString what = QStringLiteral("account: %1 of %2 points, type %3, player %4, login %5")
                             .arg(op_name(request->operation))
                             .arg(request->points)
                             .arg(request->gameType)
                             .arg(player, request->login);

    // Answered in the file; the request itself fails when the file could not be written.
    auto answer = [&](const QString& login, const QString& word, const QString& why, int status = 200) {
        if (!write_reply(player, login, word)) {
            log_line(what + QStringLiteral(": ") + why + QStringLiteral(", not answered"));
            return error_page(500, "Не вдалося записати відповідь.");
        }
        log_line(what + QStringLiteral(": ") + why);
        return status == 200 ? done_reply() : error_page(status, "Забагато невдалих спроб.");
    };

    // One operation per player at a time, so the file always answers the latest request.
    std::lock_guard lock(playerLocks_.lock_for(player));
    // A bound code's file belongs to its login: a request naming another login writes nothing, so no
    // one can wipe or overwrite another player's file. The file cannot say why, so the stranger reads
    // whatever stood there; the HTTP status does say it.
    const std::optional<QString> bound = db_.bound_login(player);
    if (bound && *bound != request->login) {
        log_line(what + QStringLiteral(": the player code belongs to another login, not answered"));
        return error_page(403, "Цей код гравця належить іншому акаунту.");
    }
    const std::optional<Account> account = db_.find(request->login);
    if (!account) return answer(request->login, reply::LoginNotExist, QStringLiteral("no such login"));
    // While guesses are being slowed down the password is not checked at all. "Unknow" rather than
    // leaving the last word: the player is told the check could not be made and to try again, and
    // an earlier "Score Ok" is never read as this answer. Only the login asked stands in the file.
    const PasswordBackoff::Clock::time_point now = PasswordBackoff::Clock::now();
    if (backoff_.wait(account->login, client, now) > PasswordBackoff::Clock::duration::zero())
        return answer(account->login, reply::Unknow, QStringLiteral("too many wrong passwords, not checked"),
                      429);
    if (!password_matches(account->hash, request->password)) {
        backoff_.failed(account->login, client, now);
        return answer(account->login, reply::PasswordNotCoincide, QStringLiteral("wrong password"));
    }
    backoff_.succeeded(account->login);
    if (!bound && !db_.bind_player(player, account->id))
        return answer(account->login, reply::Unknow, QStringLiteral("cannot bind the player code"));

    const QString month = QDate::currentDate().toString(QStringLiteral("yyyy-MM"));
    QString word;
    switch (request->operation) {
    case AccountOp::Check:
        if (game_type(request->gameType).rated_one_player() &&
            db_.rated_one_games(account->id, month) >= rules_.monthlyRatedOneGames)
            word = reply::LimitRepletion;
        else
            word = account->points >= rules_.checkMinimum ? reply::ScoreOk : reply::ScoreBad;
        break;
    case AccountOp::Charge:
        if (fee(request->gameType) == 0 || request->points != fee(request->gameType)) {
            word = reply::Unknow;
            break;
        }
        switch (db_.charge(account->id, player, request->gameType, request->points, month,
                           rules_.monthlyRatedOneGames, request->gameCode, request->seat)) {
        case ChargeResult::Charged:
        case ChargeResult::AlreadyPaid: // a retry of a charge that went through
            word = reply::ScoreOk;
            break;
        case ChargeResult::NotEnoughPoints:
            word = reply::ScoreBad;
            break;
        case ChargeResult::LimitReached:
            word = reply::LimitRepletion;
            break;
        case ChargeResult::Failed:
            word = reply::Unknow;
            break;
        }
        break;
    case AccountOp::Award:
        if (!db_.award(account->id, request->gameType, request->points, request->gameCode, request->seat)) {
            // An award the server cannot match to a verified game's end, paid for by this account for
            // that seat, changes nothing, not even the file.
            log_line(what + QStringLiteral(": refused, no matching result"));
            return done_reply("Refused");
        }
        word = reply::ScoreOk;
        break;
    }
    return answer(account->login, word, word);
}

} // namespace trevonia::server
