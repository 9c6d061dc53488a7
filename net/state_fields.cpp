/*
 * Reads single fields of a state text by fixed position. field() takes the 1-based positions of
 * the header and subtracts one. QString::mid returns a shorter or empty string when the text ends
 * early, so a short state gives empty names and codes instead of failing. It also maps game types
 * to server folders and player counts.
 */
#include "net/state_fields.h"

namespace trevonia {

namespace {

int digit_at(const QString& text, int position)
{
    // A text shorter than the position gives -1; an empty state has game type -1.
    if (text.size() < position) return -1;
    const QChar c = text.at(position - 1);
    return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : -1;
}

QString field(const QString& text, int position, int width)
{
    return text.mid(position - 1, width);
}

} // namespace

int state_game_type(const QString& state)
{
    return digit_at(state, 1);
}

int state_game_state(const QString& state)
{
    return digit_at(state, 3);
}

std::optional<int> state_score1(const QString& state)
{
    // Trimmed so padding spaces do not stop toInt: "  1250" gives 1250. A blank field makes toInt
    // fail, and that gives nullopt.
    const QString text = field(state, 97, 6).trimmed();
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok) return std::nullopt;
    return value;
}

QString state_name1(const QString& state)
{
    return field(state, 103, 30).trimmed();
}

QString state_invite_address2(const QString& state)
{
    return field(state, 169, 30).trimmed();
}

QString state_invite_address3(const QString& state)
{
    return field(state, 235, 30).trimmed();
}

QString state_game_code(const QString& state)
{
    return field(state, 265, 8);
}

QString state_chat_key(const QString& state)
{
    return field(state, 273, 4);
}

bool state_is_invitation(const QString& state)
{
    // Only a text of exactly 280 characters can qualify. Positions 273-276 are then compared with
    // 277-280, the ChatKey written twice.
    return state.size() == StateMaxLength && field(state, 273, 4) == field(state, 277, 4);
}

QString server_folder(int gameType)
{
    // Types 4-6 use the internet folders and 7-9 the vembo ones.
    switch (gameType) {
    case 4:
        return QStringLiteral("internet/one/");
    case 5:
        return QStringLiteral("internet/two/");
    case 6:
        return QStringLiteral("internet/three/");
    case 7:
        return QStringLiteral("vembo/one/");
    case 8:
        return QStringLiteral("vembo/two/");
    case 9:
        return QStringLiteral("vembo/three/");
    default:
        return {};
    }
}

int players_of_type(int gameType)
{
    // Counts cycle through 1, 2, 3: type 5 gives 4 % 3 + 1 = 2, and type 9 gives 3. Anything
    // outside 1-9 gives 0.
    return gameType >= 1 && gameType <= 9 ? (gameType - 1) % 3 + 1 : 0;
}

} // namespace trevonia
