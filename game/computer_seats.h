#pragma once
// Which seats of a local game the computer plays. The seat's name tells: the computer's name is written
// with the plain apostrophe, which a name typed for a player never keeps (it becomes the typographic
// one), so no file needs a field of its own for it.
#include "game/game.h"

namespace trevonia {

// «Комп'ютер», or «Комп'ютер 2» and «Комп'ютер 3» when two computers play.
QString computer_name(int seat, bool twoComputers);
bool is_computer_name(const QString& name);
// Seats 2 and 3 of a local game with more players; player 1 is always the signed-in player.
bool is_computer_seat(const Game& g, int seat);
// A typed name as it is kept for player 2 or 3: its plain apostrophes become typographic ones.
QString typed_player_name(const QString& name);

} // namespace trevonia
