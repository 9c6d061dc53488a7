/*
 * Lists the ways one new balloon per colour can land on the free cells: all of them by recursion
 * when there are few enough, otherwise a fixed number drawn from a generator seeded the same on
 * every call.
 */
#include "game/new_balloons.h"

#include "game/board.h"
#include "game/random_source.h"

#include <algorithm>

namespace trevonia {

namespace {

// Every placement in order: the first colour's cell varies slowest.
void all_placements(const int* free, int n, int colours, Placement& p, int colour,
                    std::vector<Placement>& out)
{
    if (colour == colours) {
        out.push_back(p);
        return;
    }
    for (int i = 0; i < n; ++i) {
        if (std::find(p.cells, p.cells + colour, free[i]) != p.cells + colour) continue;
        p.cells[colour] = free[i];
        all_placements(free, n, colours, p, colour + 1, out);
    }
}

} // namespace

std::vector<Placement> new_balloon_placements(const BoardGrid& board, int colours, int limit)
{
    int free[CellCount];
    int n = 0;
    for (int y = 1; y <= BoardRows; ++y)
        for (int x = 1; x <= BoardColumns; ++x)
            if (board(x, y) == Empty) free[n++] = cell_index(x, y);
    std::vector<Placement> out;
    if (n < colours) return out;
    long long count = 1;
    // Counts ordered choices of distinct cells: with 5 free cells and 3 colours, 5 × 4 × 3 = 60.
    for (int k = 0; k < colours; ++k)
        count *= n - k;
    if (count <= limit) {
        Placement p;
        all_placements(free, n, colours, p, 0, out);
        return out;
    }
    SeededRandom draw(12345);
    for (int s = 0; s < limit; ++s) {
        Placement p;
        bool used[CellCount] = {};
        for (int k = 0; k < colours; ++k) {
            // The j-th of the cells still free.
            int j = std::min(n - k - 1, int(draw.next() * (n - k)));
            int i = 0;
            // Used cells are stepped over without counting: with cell 0 used and j = 1, i stops at
            // 2, the second unused cell.
            while (used[i] || j-- > 0)
                ++i;
            used[i] = true;
            p.cells[k] = free[i];
        }
        out.push_back(p);
    }
    return out;
}

BoardGrid with_placement(BoardGrid board, const Placement& p, int colours)
{
    for (int k = 0; k < colours; ++k)
        board(p.cells[k] % BoardColumns + 1, p.cells[k] / BoardColumns + 1) = k + 1;
    return board;
}

} // namespace trevonia
