#pragma once
// The player's account on the site of the rated games: the check before a game, the charge for a seat's
// first move and the award at the end, each one request to "vembo/account.php" answered in the player's
// account file. The login and password live in memory only, for this run of the game.
#include "game/game.h"
#include "net/account_text.h"
#include "net/http_client.h"

#include <QStringList>

namespace trevonia {

class Dialogs;

// The two lines of the message for a reply word, SiteHost filled in; empty for a word with no message.
QStringList account_reply_lines(const QString& word);

// Where Read_Account sends the player when it does not know the login and password: the account window
// with empty boxes, the game window disabled behind it.
class AccountEntry {
public:
    virtual ~AccountEntry() = default;
    virtual void open_account_window() = 0;
};

class SiteAccount {
public:
    SiteAccount(HttpClient& http, Dialogs& dialogs);
    void set_entry(AccountEntry* entry) { entry_ = entry; }

    // Uses AccountOperation, AccountPoints, the login and password, and the game's type and player code;
    // a charge names the game's code and the local seat. Leaves the answer in AccountReply and shows its
    // message. Callers set AccountReply to "Not Enter" first.
    void Read_Account(const Game& g);
    // The same request, for an award: nothing is read back and AccountReply stays.
    void Send_Account(const Game& g);

    // The login the menu's account window starts with: the one in memory, else the account file's.
    QString known_login(const QString& playerCode);
    // Form14 "Підтвердити": takes the boxes that are not empty, checks the account for the game type and
    // shows the message of the answer, which it returns.
    QString confirm(const Game& g, const QString& login, const QString& password);
    // The account window's boxes hold a character the request cannot carry; nothing is sent.
    void warn_not_in1251();

    QString AccountLogin;
    QString AccountPassword;
    QString AccountOperation = QStringLiteral("1");
    QString AccountPoints = QStringLiteral("000");
    QString AccountReply = reply::NotEnter;
    QString AccountText;

private:
    AccountOp operation() const;
    // The request of the operation; false when the server did not take it (no connection, an error
    // status, a time-out, or a text the wire cannot carry): whatever the file says then is an older answer.
    bool send_request(const Game& g, int gameType, AccountOp op, int points, FetchMode mode);
    // Fetches the account file into AccountText; false when it is missing (empty, or a page).
    bool read_file(const QString& playerCode);
    // Takes the login and the reply word from AccountText. The password field is never taken: the file is
    // public and holds no secret.
    void take_answer();
    void show_message(const QString& word);

    HttpClient& http_;
    Dialogs& dialogs_;
    AccountEntry* entry_ = nullptr;
};

} // namespace trevonia
