#pragma once
// "vembo/account.php": check, charge and award on a site account, answered in the public account file.
#include "server/accounts_db.h"
#include "server/data_folder.h"
#include "server/key_locks.h"
#include "server/password_backoff.h"
#include "server/reply.h"

namespace trevonia::server {

struct AccountRules {
    int checkMinimum = 10;         // points a check asks for
    int monthlyRatedOneGames = 30; // one-player rated games per calendar month
};

class AccountService {
public:
    AccountService(const DataFolder& folder, AccountsDb& db, AccountRules rules, BackoffLimits backoff = {});
    // `client` is the sender's address.
    Reply handle(const QString& code, const QString& client);

private:
    // Charges the game types take for a seat's first move.
    static int fee(int gameType);
    // False when the disk refused; the file is then gone rather than left with an earlier answer.
    // The file is public: its password field stays empty.
    bool write_reply(const QString& playerCode, const QString& login, const QString& word);

    const DataFolder& folder_;
    AccountsDb& db_;
    AccountRules rules_;
    KeyLocks playerLocks_;
    PasswordBackoff backoff_;
};

} // namespace trevonia::server
