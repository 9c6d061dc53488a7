/*
 * Recognises the computer's seats by their names alone: computer names keep the plain apostrophe,
 * while typed_player_name turns every plain apostrophe into U+2019, so a typed name can never
 * match one.
 */
#include "game/computer_seats.h"

namespace trevonia {

namespace {

const QString ComputerName = QStringLiteral("Комп'ютер");

} // namespace

QString computer_name(int seat, bool twoComputers)
{
    return twoComputers ? ComputerName + QStringLiteral(" %1").arg(seat) : ComputerName;
}

bool is_computer_name(const QString& name)
{
    return name == ComputerName || name == computer_name(2, true) || name == computer_name(3, true);
}

bool is_computer_seat(const Game& g, int seat)
{
    // Only seats 2 and 3 qualify, and only in a local game that has that many players.
    if (!is_local(g.GameType) || seat < 2 || seat > players_of(g.GameType)) return false;
    return is_computer_name(seat == 2 ? g.PlayerName2 : g.PlayerName3);
}

QString typed_player_name(const QString& name)
{
    QString kept = name;
    return kept.replace(QChar('\''), QChar(0x2019));
}

} // namespace trevonia
