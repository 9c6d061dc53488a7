#pragma once
// The menu's "Нова гра" commands: the question about the game in progress, the other players'
// names, the starting values, the save and the new board.
#include "game/board_view.h"
#include "game/game.h"
#include "ui/dialogs.h"

namespace trevonia {

class GameFlow;
class NetworkLink;

// The words of a type in the question, e.g. "звичайна, два гравці".
QString game_type_words(int type);
QString new_game_question(int type);

// The state of a game of the type before its first board; name2 and name3 are the names typed for a
// normal game's other players.
void set_starting_values(Game& g, int type, const QString& name2 = {}, const QString& name3 = {});

// Asks for the name of player n until a name the game can keep is typed or the computer is chosen;
// cancelling asks again. A typed name comes back as the game keeps it.
PlayerChoice ask_player_name(Dialogs& dialogs, int n);

enum class NewGameStart {
    Kept,          // the player keeps the game in progress, or the type cannot be started here
    Started,       // the new board is up
    NetworkWindow, // set up for an invitation or a join, which saves and starts it; nothing saved yet
};

// "Нова гра" of a type 1..9. A running transfer ends first. Asks whenever the type's slot holds a game
// that could be continued; a rated type then checks the site account and keeps everything unless it
// answers "Score Ok".
NewGameStart new_game_command(GameFlow& flow, Dialogs& dialogs, NetworkLink& net, int type);

} // namespace trevonia
