#include "net/site_account.h"

#include "game/settings.h"
#include "net/join_code.h"
#include "net/url_encoding.h"
#include "ui/dialogs.h"

namespace trevonia {

namespace {

const QString AccountPage = QStringLiteral("vembo/account.php?Code=");

QString account_file_path(const QString& playerCode)
{
    return QStringLiteral("vembo/accounts/") + playerCode + QStringLiteral(".account");
}

// A missing file comes back empty or as the server's page.
bool names_nothing(const QString& text)
{
    return text.isEmpty() || text.startsWith(QLatin1Char('<'));
}

} // namespace

QStringList account_reply_lines(const QString& word)
{
    const QString host = SiteHost();
    if (word == reply::ScoreOk)
        return {QStringLiteral("Дані Вашого акаунту на сайті ") + host +
                    QStringLiteral(" повністю відповідають вимогам для гри у режимі vembo-гра!"),
                QStringLiteral("Бажаємо приємної гри...")};
    if (word == reply::ScoreBad)
        return {QStringLiteral("Гра у режимі vembo-гра! неможлива. Не вистачає рейтингових балів на сайті ") +
                    host + QStringLiteral(" для продовження гри."),
                QStringLiteral("Поповніть свій рахунок і спробуйте ще раз...")};
    if (word == reply::LimitRepletion)
        return {QStringLiteral("Гра у режимі vembo-гра! (один гравець) неможлива. Вичерпано ліміт ігор в "
                               "даному режимі за поточний місяць."),
                QStringLiteral("Спробуйте зіграти в даному режимі в наступному місяці...")};
    if (word == reply::PasswordNotCoincide)
        return {QStringLiteral("Гра у режимі vembo-гра! неможлива. Не співпадають паролі акаунту."),
                QStringLiteral("Перевірте пароль і введіть його ще раз...")};
    if (word == reply::LoginNotExist || word == reply::DoesNotExist)
        return {
            QStringLiteral("Гра у режимі vembo-гра! неможлива. Користувача з вказаним Логіном в базі даних "
                           "користувачів сайту ") +
                host + QStringLiteral(" не знайдено."),
            QStringLiteral("Перевірте Логін і введіть його ще раз або перевірте реєстрацію на сайті ") +
                host + QStringLiteral("...")};
    if (word == reply::Unknow || word == reply::NotEnter)
        return {QStringLiteral("Неможливо перевірити дані акаунту на сайті ") + host + QStringLiteral("."),
                QStringLiteral("Перевірте з'єднання з Інтернет і спробуйте ввести дані ще раз...")};
    return {};
}

SiteAccount::SiteAccount(HttpClient& http, Dialogs& dialogs) : http_(http), dialogs_(dialogs) {}

AccountOp SiteAccount::operation() const
{
    return AccountOperation == QStringLiteral("2")   ? AccountOp::Charge
           : AccountOperation == QStringLiteral("3") ? AccountOp::Award
                                                     : AccountOp::Check;
}

bool SiteAccount::send_request(const Game& g, int gameType, AccountOp op, int points, FetchMode mode)
{
    AccountRequest request;
    request.gameType = gameType;
    request.operation = op;
    request.playerCode = g.PlayerCode;
    request.points = points;
    request.login = AccountLogin;
    request.password = AccountPassword;
    // A charge or an award belongs to this game and seat, so the server can hold it to the game it saw.
    const QString gameCode = g.GameCode.left(8);
    if (op != AccountOp::Check && is_game_code(gameCode) && gameCode != QStringLiteral("00000000") &&
        g.MySeat >= 1 && g.MySeat <= 3) {
        request.gameCode = gameCode;
        request.seat = g.MySeat;
    }
    const std::optional<QString> code = wire_encoded(build_account_request(request));
    if (!code) return false;
    const FetchReply reply = http_.fetch(AccountPage + *code, mode);
    // An error status (the server busy, refusing, or unable to write the answer) is no answer either.
    return reply.done() && reply.httpStatus < 400;
}

bool SiteAccount::read_file(const QString& playerCode)
{
    const FetchReply reply = http_.fetch(account_file_path(playerCode), FetchMode::Text);
    AccountText = reply.done() && reply.httpStatus < 400 ? reply.body : QString();
    return !names_nothing(AccountText);
}

void SiteAccount::take_answer()
{
    const AccountFile file = parse_account_file(AccountText);
    if (!file.login.isEmpty()) AccountLogin = file.login;
    // A file without a reply word leaves the word the caller set.
    if (!file.reply.isEmpty()) AccountReply = file.reply;
}

void SiteAccount::show_message(const QString& word)
{
    const QStringList lines = account_reply_lines(word);
    if (lines.isEmpty()) return;
    if (word == reply::ScoreOk)
        dialogs_.inform(lines[0], lines[1]);
    else
        dialogs_.warn(lines[0], lines[1]);
}

void SiteAccount::Read_Account(const Game& g)
{
    if (AccountLogin.isEmpty() || AccountPassword.isEmpty()) {
        // The file may name the login; the password is asked for once a run, in the account window.
        // Its reply word is an older answer and stays unread.
        if (AccountLogin.isEmpty() && read_file(g.PlayerCode))
            AccountLogin = parse_account_file(AccountText).login;
        if (entry_) entry_->open_account_window();
        return;
    }
    if (send_request(g, g.GameType, operation(), AccountPoints.toInt(), FetchMode::Text) &&
        read_file(g.PlayerCode))
        take_answer();
    // "Not Enter" here means a request went out and no answer came back: the player is told so.
    show_message(AccountReply == reply::ScoreOk ? QString() : AccountReply);
}

void SiteAccount::Send_Account(const Game& g)
{
    // Without a login and password the server could only refuse it.
    if (AccountLogin.isEmpty() || AccountPassword.isEmpty()) return;
    send_request(g, g.GameType, operation(), AccountPoints.toInt(), FetchMode::Text);
}

void SiteAccount::warn_not_in1251()
{
    dialogs_.warn(QStringLiteral("У логіні або паролі є знаки, яких сайт не може прийняти!"),
                  QStringLiteral("Виправте їх і введіть дані ще раз..."));
}

QString SiteAccount::known_login(const QString& playerCode)
{
    if (!AccountLogin.isEmpty()) return AccountLogin;
    if (!read_file(playerCode)) return {};
    return parse_account_file(AccountText).login;
}

QString SiteAccount::confirm(const Game& g, const QString& login, const QString& password)
{
    AccountReply = reply::NotEnter;
    if (!login.isEmpty()) AccountLogin = login;
    if (!password.isEmpty()) AccountPassword = password;
    if (send_request(g, g.GameType, AccountOp::Check, 0, FetchMode::Ignore) && read_file(g.PlayerCode))
        take_answer();
    show_message(AccountReply);
    return AccountReply;
}

} // namespace trevonia
