#pragma once
// Random boards with a balloon sent to an empty cell, the same for a given seed on every run.
#include "game/board.h"

#include <random>

namespace trevonia {

struct RandomMove {
    BoardGrid board;
    int fromX, fromY, toX, toY;
};

class RandomMoves {
public:
    explicit RandomMoves(unsigned seed) : rng_(seed) {}

    // From a nearly empty board to one with a single free cell besides the source.
    RandomMove next()
    {
        int cells[CellCount];
        for (int i = 0; i < CellCount; ++i)
            cells[i] = i;
        for (int i = CellCount - 1; i > 0; --i)
            std::swap(cells[i], cells[below(i + 1)]);
        const int balloons = 1 + below(CellCount - 1);

        RandomMove m;
        clear_board(m.board);
        for (int i = 0; i < balloons; ++i)
            m.board(cells[i] % BoardColumns + 1, cells[i] / BoardColumns + 1) = 1 + below(3);
        const int from = cells[below(balloons)];
        const int to = cells[balloons + below(CellCount - balloons)];
        m.fromX = from % BoardColumns + 1;
        m.fromY = from / BoardColumns + 1;
        m.toX = to % BoardColumns + 1;
        m.toY = to / BoardColumns + 1;
        return m;
    }

private:
    // Plain modulo rather than a std distribution, whose results differ between libraries.
    int below(int n) { return int(rng_() % unsigned(n)); }

    std::mt19937 rng_;
};

} // namespace trevonia
