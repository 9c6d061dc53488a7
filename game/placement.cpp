/*
 * Places balloons on random empty cells, keeping the last drawn cell in RandX and RandY so a later
 * placement can retry it first.
 */
#include "game/placement.h"

#include "game/board.h"

namespace trevonia {

bool place_balloon(Game& g, RandomSource& random, int colour, bool freshCell)
{
    // Without a free cell the draws below would go on for ever.
    if (count_cells(g.Board, Empty) == 0) return false;
    // A stored cell outside columns 1..6 or rows 1..5 is never used as the first try.
    if (freshCell || g.RandX < 1 || g.RandX > 6 || g.RandY < 1 || g.RandY > 5) {
        g.RandX = random_column(random);
        g.RandY = random_row(random);
    }
    while (g.Board(g.RandX, g.RandY) != 0) {
        g.RandX = random_column(random);
        g.RandY = random_row(random);
    }
    g.Board(g.RandX, g.RandY) = colour;
    return true;
}

void restore_missing_colours(Game& g, RandomSource& random, int players)
{
    for (int c = 1; c <= players; ++c)
        if (count_cells(g.Board, c) == 0 && count_cells(g.Board, Empty) > 0)
            place_balloon(g, random, c, false);
}

} // namespace trevonia
