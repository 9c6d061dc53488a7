#pragma once
// Where the new balloons of a turn change may fall, for looking ahead at them.
#include "game/game.h"

#include <vector>

namespace trevonia {

// A free cell (its cell index) for each colour from 1 up, no two alike. Every such placement is as likely
// as any other.
struct Placement {
    int cells[3] = {0, 0, 0};
};

// Every placement of one balloon per colour on the board's free cells when there are at most `limit`,
// else `limit` of them drawn from a fixed seed: the same board always gives the same placements, and
// boards that differ in a cell or two mostly the same ones. None when the balloons do not fit.
std::vector<Placement> new_balloon_placements(const BoardGrid& board, int colours, int limit);

// The board with a placement's balloons on it.
BoardGrid with_placement(BoardGrid board, const Placement& p, int colours);

} // namespace trevonia
