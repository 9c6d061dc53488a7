#pragma once
// Putting new balloons on random empty cells.
#include "game/game.h"
#include "game/random_source.h"

namespace trevonia {

// Draws cells until an empty one turns up and puts the colour there. Without freshCell the first
// cell tried is the one of the previous placement (RandX, RandY). False, with nothing drawn or placed,
// when the board has no empty cell.
bool place_balloon(Game& g, RandomSource& random, int colour, bool freshCell);

// A colour that has vanished from the board gets one balloon back.
void restore_missing_colours(Game& g, RandomSource& random, int players);

} // namespace trevonia
