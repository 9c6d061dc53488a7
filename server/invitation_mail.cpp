#include "server/invitation_mail.h"

#include "net/join_code.h"
#include "net/state_fields.h"

namespace trevonia::server {

namespace {

QString mode_name(int gameType)
{
    switch (gameType) {
    case 5:
        return QStringLiteral("Інтернет-гра, два гравці");
    case 6:
        return QStringLiteral("Інтернет-гра, три гравці");
    case 8:
        return QStringLiteral("vembo-гра!, два гравці");
    case 9:
        return QStringLiteral("vembo-гра!, три гравці");
    default:
        return QStringLiteral("Інтернет-гра");
    }
}

} // namespace

MailMessage invitation_mail(const QString& state, int seat, const QString& to, const QString& from)
{
    QString inviter = state_name1(state);
    // The name goes into the body only, but a line break would still let it forge the layout.
    inviter.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    if (inviter.isEmpty()) inviter = QStringLiteral("Ваш друг");
    const QString mode = mode_name(state_game_type(state));
    MailMessage message;
    message.from = from;
    message.to = to;
    message.subject = QStringLiteral("Запрошення на гру в Тревонію");
    message.body = QStringLiteral("Вітаємо!\n\n"
                                  "%1 запрошує Вас зіграти в Тревонію (%2).\n\n"
                                  "Щоб приєднатися, запустіть Тревонію, почніть нову гру в режимі «%2», "
                                  "оберіть «Приєднатися» і введіть код:\n\n"
                                  "    %3\n\n"
                                  "Бажаємо цікавої гри!\n")
                       .arg(inviter, mode, join_code(state, seat));
    return message;
}

} // namespace trevonia::server
