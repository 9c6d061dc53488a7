#pragma once
// Signing in a listed player on the game type saved most recently.
#include "game/game.h"
#include "players/roster.h"

#include <array>

namespace trevonia {

class SavedGames;

// yyyymmdd followed by hh:mm:ss, so that plain text order is time order; blank for a type never saved.
QString save_key(const QString& savedDate, const QString& savedTime);
// The type whose slot was saved last. A tie keeps the lower type, a type never saved loses to any
// saved one, and a player who never saved anything gets type 1.
int most_recent_game_type(const std::array<QString, 10>& saveSlots);

// Makes record n (1..5) the signed-in player, reads the player's slots and picks the game type. False when
// the player's saved-games file cannot be read: a game played on would have nowhere to be saved.
bool sign_in(Game& g, SavedGames& store, const Roster& roster, int n);

} // namespace trevonia
