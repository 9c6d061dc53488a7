/*
 * Builds the invitation letter for one seat. It takes the first player's name as the inviter,
 * strips its line breaks and falls back to a fixed phrase when the name is empty. It then adds the
 * game mode's words and the seat's join code to a fixed Ukrainian text.
 */
#include "server/invitation_mail.h"

#include "net/join_code.h"

namespace trevonia::server {

MailMessage invitation_mail(const Slot& state, int seat, const QString& to, const QString& from)
{
    QString inviter = state.PlayerName1;
    // The name goes into the body only, but a line break would still let it forge the layout.
    inviter.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    // This is checked after stripping, so a name made only of line breaks also gets the fallback.
    if (inviter.isEmpty()) inviter = QStringLiteral("Ваш друг");
    const QString mode = game_type(state.GameType).words_text();
    MailMessage message;
    message.from = from;
    message.to = to;
    message.subject = QStringLiteral("Запрошення на гру в Тревонію");
    // %2 appears twice, and arg fills both places with the same mode text.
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
