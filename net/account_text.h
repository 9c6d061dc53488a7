#pragma once
// The site-account request sent with "vembo/account.php" and the account file the server answers in.
#include <QString>
#include <optional>

namespace trevonia {

enum class AccountOp { Check = 1, Charge = 2, Award = 3 };

struct AccountRequest {
    int gameType = 0;
    AccountOp operation = AccountOp::Check;
    QString playerCode; // 8 characters
    int points = 0;     // 0..999, sent as 3 digits
    QString login;
    QString password;
    // The game a charge or an award belongs to, sent after the documented end of the request so that
    // the server can tie it to the game it has seen; empty: none named.
    QString gameCode; // 8 characters
    int seat = 0;     // 1..3 with a gameCode
};

// " 7" + operation digit + PlayerCode + 3 digits + login + "*1*" + password + "*2*", then, when the
// request names its game, GameCode and the seat digit.
QString build_account_request(const AccountRequest& request);
// Empty when digits or markers are missing. Codes and login are not checked here.
// A request that ends at "*2*" names no game.
std::optional<AccountRequest> parse_account_request(const QString& code);

// The account file: login "*1*" password "*2*" reply word "*3*".
struct AccountFile {
    QString login;
    QString password;
    QString reply;
};

QString build_account_file(const AccountFile& file);
// Fields are found by the first occurrence of each marker; a missing marker leaves its field empty.
AccountFile parse_account_file(const QString& text);

// Reply words of the account file.
namespace reply {
inline const QString ScoreOk = QStringLiteral("Score Ok");
inline const QString ScoreBad = QStringLiteral("Score Bad");
inline const QString LimitRepletion = QStringLiteral("Limit Repletion");
inline const QString PasswordNotCoincide = QStringLiteral("Password Not Coincide");
inline const QString LoginNotExist = QStringLiteral("Login Not Exist");
inline const QString DoesNotExist = QStringLiteral("Does Not Exist");
inline const QString Unknow = QStringLiteral("Unknow");
// Not a word of the file: what a caller sets before an operation, so that it still stands when no
// answer was read.
inline const QString NotEnter = QStringLiteral("Not Enter");
} // namespace reply

} // namespace trevonia
