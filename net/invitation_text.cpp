/*
 * Supplies the words and checks of the invitation windows, chosen by game type through
 * game_type(). Three players mean two friends' boxes instead of one, and a rated type names the
 * kind differently in the invitation caption. The readiness checks only look for text other than
 * the placeholder; check_address does the stricter test once the button is pressed. Warnings and
 * result messages come back as string lists whose line counts the callers index directly.
 */
#include "net/invitation_text.h"

#include "game/game_types.h"
#include "game/text1251.h"

#include <algorithm>

namespace trevonia {

namespace {

bool three_players(int gameType)
{
    return game_type(gameType).players == 3;
}

// How the windows name the kind and size of a network game. The invitation spells the rated kind
// "vembo!-гра"; the join window follows the game's own words.
QString invitation_kind(int gameType)
{
    const GameTypeFacts& t = game_type(gameType);
    // A rated three-player type gives "vembo!-гра, три гравці"; any player count other than 3
    // reads "два гравці".
    return QString::fromUtf8(t.rated ? "vembo!-гра" : "Інтернет-гра") + QStringLiteral(", ") +
           QString::fromUtf8(t.players == 3 ? "три гравці" : "два гравці");
}

bool address_typed(const QString& text)
{
    // A box still holding the placeholder counts as empty, just as one with no text.
    return !text.isEmpty() && text != address_placeholder();
}

} // namespace

QString address_placeholder()
{
    return QStringLiteral("ім'я@сайт");
}

QString choice_caption()
{
    return QStringLiteral("Вибір режиму сітьової гри");
}

QString choice_question()
{
    return QStringLiteral("Ви бажаєте почати нову гру і запросити на неї своїх друзів,  або приєднатися  до "
                          "існуючої  гри по запрошенню?");
}

QString invitation_caption(int gameType)
{
    return QStringLiteral("Запрошення на гру (") + invitation_kind(gameType) + QLatin1Char(')');
}

QString invitation_instruction(int gameType)
{
    if (three_players(gameType))
        return QStringLiteral(
            "Введіть E-Mail Ваших друзів в нижче наведені поля та натисніть кнопку "
            "<Запросити>.  Після  отримання листа Ваші друзі зможуть приєднатися до Вашої гри.");
    return QStringLiteral(
        "Введіть E-Mail Вашого друга в нижче наведене поле та натисніть кнопку <Запросити>.  "
        "Після  отримання  листа  Ваш  друг  зможе  приєднатися до Вашої гри.");
}

bool invites_two_friends(int gameType)
{
    return three_players(gameType);
}

QString join_caption(int gameType)
{
    return QStringLiteral("Приєднання до гри (") + game_type(gameType).words_text() + QLatin1Char(')');
}

QString join_instruction()
{
    return QStringLiteral(
        "Введіть код, отриманий по E-Mail від Вашого друга в нижче наведене поле та натисніть "
        "кнопку <Приєднатися>.");
}

bool invitation_ready(int gameType, const QString& text1, const QString& text2)
{
    // Text2 is needed for every type, Text1 only for three players; for two players Text1 is
    // ignored.
    return address_typed(text2) && (!three_players(gameType) || address_typed(text1));
}

bool join_ready(const QString& code)
{
    return !code.isEmpty();
}

FriendAddresses friend_addresses(int gameType, const QString& text1, const QString& text2)
{
    // With three players, Text1 is player 2 and Text2 is player 3. With two players, Text2 alone
    // is player 2.
    if (three_players(gameType)) return {text1.trimmed(), text2.trimmed()};
    return {text2.trimmed(), QString()};
}

AddressCheck check_address(const QString& typed)
{
    const QString address = typed.trimmed();
    // The length is taken after trimming, so outer spaces do not count against the 30 characters.
    if (address.size() > AddressLength) return AddressCheck::TooLong;
    if (!fits1251(address)) return AddressCheck::NotIn1251;
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    // Exactly one "@", neither first nor last: "a@b" passes, while "@b", "a@" and "a@b@c" fail.
    const bool oneAt = at > 0 && at == address.lastIndexOf(QLatin1Char('@')) && at < address.size() - 1;
    const bool blank = std::any_of(address.begin(), address.end(), [](QChar c) { return c.isSpace(); });
    // address_typed turns away the placeholder, which would otherwise pass as an address with one
    // "@" and no spaces.
    if (!address_typed(address) || !oneAt || blank) return AddressCheck::NotAnAddress;
    return AddressCheck::Ok;
}

AddressTrouble check_addresses(int gameType, const QString& text1, const QString& text2)
{
    // Text1 is checked first, so when both boxes are bad the trouble names box 1.
    if (three_players(gameType))
        if (const AddressCheck c = check_address(text1); c != AddressCheck::Ok) return {c, 1};
    if (const AddressCheck c = check_address(text2); c != AddressCheck::Ok) return {c, 2};
    return {};
}

QStringList address_warning(AddressCheck check)
{
    switch (check) {
    case AddressCheck::TooLong:
        return {
            QStringLiteral("Адреса E-Mail задовга!"),
            QStringLiteral("Гра зберігає адресу до %1 знаків. Введіть коротшу адресу.").arg(AddressLength)};
    case AddressCheck::NotIn1251:
        return {QStringLiteral("В адресі E-Mail є знаки, яких гра не може зберегти!"),
                QStringLiteral("Введіть адресу латинськими літерами та цифрами.")};
    case AddressCheck::NotAnAddress:
        return {QStringLiteral("Це не схоже на адресу E-Mail!"),
                QStringLiteral("Введіть адресу у вигляді ім'я@сайт, без пробілів.")};
    case AddressCheck::Ok:
        break;
    }
    // Ok brings an empty list, so a caller must not index it then.
    return {};
}

QStringList invitation_sent_lines(int gameType, const QString& address2, const QString& address3)
{
    const QString last =
        QStringLiteral("До цього часу Ви можете грати в інших режимах або під іншими іменами.");
    // The three-player message names both addresses and speaks of friends in the plural.
    if (three_players(gameType))
        return {
            QStringLiteral("Вашим друзям на ") + address2 + QStringLiteral(" та ") + address3 +
                QStringLiteral(" були відправлені запрошення на гру."),
            QStringLiteral("Як тільки Ваші друзі їх отримаають і підтвердять, Ви зможете з ними зіграти."),
            last};
    return {QStringLiteral("Вашому другу на ") + address2 +
                QStringLiteral(" було відправлено запрошення на гру."),
            QStringLiteral("Як тільки Ваш друг його отримає і підтвердить, Ви зможете з ним зіграти."), last};
}

QStringList join_result_lines(JoinResult result, const QString& playerName1)
{
    const QString again = QStringLiteral("Перевірте код і спробуйте ще раз...");
    switch (result) {
    case JoinResult::Joined:
        return {QStringLiteral("Поздоровляємо. Ви успішно під'єдналися до гри, яку розпочав ") + playerName1 +
                    QStringLiteral(" !"),
                QStringLiteral("Бажаємо Вам успіхів!")};
    case JoinResult::BadLength:
        return {QStringLiteral("Невірний код1!"), again};
    case JoinResult::BadKey:
        return {QStringLiteral("Невірний код!"), again};
    case JoinResult::BadSeat:
        return {QStringLiteral("Похибка синхронізації!"), QStringLiteral("Спробуйте почати нову гру...")};
    }
    // Reached only by a value outside the listed results; the list is then empty.
    return {};
}

} // namespace trevonia
