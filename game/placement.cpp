#include "game/placement.h"

#include "game/board.h"

namespace trevonia {

void place_balloon(Game& g, RandomSource& random, int colour, bool freshCell)
{
    if (freshCell || g.RandX < 1 || g.RandX > 6 || g.RandY < 1 || g.RandY > 5) {
        g.RandX = random_column(random);
        g.RandY = random_row(random);
    }
    while (g.Board(g.RandX, g.RandY) != 0) {
        g.RandX = random_column(random);
        g.RandY = random_row(random);
    }
    g.Board(g.RandX, g.RandY) = colour;
}

void restore_missing_colours(Game& g, RandomSource& random, int players)
{
    for (int c = 1; c <= players; ++c)
        if (count_cells(g.Board, c) == 0 && count_cells(g.Board, Empty) > 0)
            place_balloon(g, random, c, false);
}

} // namespace trevonia
