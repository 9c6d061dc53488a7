#pragma once
// The menu's "Нова гра" commands: the question about the game in progress, the other players'
// names, the starting values, the save and the new board.
#include "game/board_view.h"
#include "game/game.h"

namespace trevonia {

class Dialogs;
class GameFlow;

// The words of a type in the question, e.g. "звичайна, два гравці".
QString game_type_words(int type);
QString new_game_question(int type);

// The state of a game of the type before its first board; name2 and name3 are the names typed for a
// normal game's other players.
void set_starting_values(Game& g, int type, const QString& name2 = {}, const QString& name3 = {});

// Asks for the name of player n until a name the game can keep is typed; cancelling asks again.
QString ask_player_name(Dialogs& dialogs, int n);

// A new game of a normal type 1..3. Asks first whenever the type's slot holds a game that could be
// continued; false when the player keeps that game.
bool new_normal_game(GameFlow& flow, Dialogs& dialogs, int type);

} // namespace trevonia
