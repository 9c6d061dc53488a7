#include "game/walker.h"

#include <cstdlib>

namespace trevonia {

namespace {

struct Cell {
    int x, y;
};

// Neighbours in the walker's tie order: right, left, up, down.
constexpr Cell Directions[4] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}};

// Charges the blocked neighbours of (WalkX, WalkY) and scores the four directions.
void score_directions(Game& g)
{
    const int x = g.WalkX;
    const int y = g.WalkY;
    const BoardGrid& b = g.Board;

    g.ScoreRight = g.ScoreLeft = g.ScoreUp = g.ScoreDown = 0;
    if (b(x + 1, y) != 0) g.PenaltyRight(x, y) += BlockedPenalty;
    if (b(x - 1, y) != 0) g.PenaltyLeft(x, y) += BlockedPenalty;
    if (b(x, y - 1) != 0) g.PenaltyUp(x, y) += BlockedPenalty;
    if (b(x, y + 1) != 0) g.PenaltyDown(x, y) += BlockedPenalty;

    g.ScoreRight = g.DistanceMap(x + 1, y) - g.PenaltyRight(x, y);
    g.ScoreLeft = g.DistanceMap(x - 1, y) - g.PenaltyLeft(x, y);
    g.ScoreUp = g.DistanceMap(x, y - 1) - g.PenaltyUp(x, y);
    g.ScoreDown = g.DistanceMap(x, y + 1) - g.PenaltyDown(x, y);
}

// The walker's choice by the scores, charging the chosen direction; its own cell when it cannot move.
Cell choose_step(Game& g, int chosenPenalty)
{
    const int x = g.WalkX;
    const int y = g.WalkY;
    const BoardGrid& b = g.Board;
    const int r = g.ScoreRight;
    const int l = g.ScoreLeft;
    const int u = g.ScoreUp;
    const int d = g.ScoreDown;

    // Ties go right, left, up, down in that order.
    if (r >= l && r >= u && r >= d && b(x + 1, y) == 0) {
        g.PenaltyRight(x, y) += chosenPenalty;
        return {x + 1, y};
    }
    if (l >= r && l >= u && l >= d && b(x - 1, y) == 0) {
        g.PenaltyLeft(x, y) += chosenPenalty;
        return {x - 1, y};
    }
    if (u >= l && u >= r && u >= d && b(x, y - 1) == 0) {
        g.PenaltyUp(x, y) += chosenPenalty;
        return {x, y - 1};
    }
    if (d >= l && d >= r && d >= u && b(x, y + 1) == 0) {
        g.PenaltyDown(x, y) += chosenPenalty;
        return {x, y + 1};
    }
    if (b(x + 1, y) == 0) {
        g.PenaltyRight(x, y) += FallbackPenalty;
        return {x + 1, y};
    }
    if (b(x - 1, y) == 0) {
        g.PenaltyLeft(x, y) += FallbackPenalty;
        return {x - 1, y};
    }
    if (b(x, y - 1) == 0) {
        g.PenaltyUp(x, y) += FallbackPenalty;
        return {x, y - 1};
    }
    if (b(x, y + 1) == 0) {
        g.PenaltyDown(x, y) += FallbackPenalty;
        return {x, y + 1};
    }
    return {x, y};
}

Step move_walker(Game& g, Cell to)
{
    const bool stayed = to.x == g.WalkX && to.y == g.WalkY;
    g.Board(g.WalkX, g.WalkY) = 0;
    g.WalkX = to.x;
    g.WalkY = to.y;
    g.Board(to.x, to.y) = g.MovingColour;
    return stayed ? Step::Stayed : Step::Moved;
}

// Steps from every cell to (DestX, DestY) through empty cells, -1 where there is no way. The walker's
// own cell counts as empty: it is where the way starts.
Grid<int> steps_to_target(const Game& g)
{
    Grid<int> steps;
    for (auto& column : steps.cells)
        column.fill(-1);
    const auto passable = [&](int x, int y) {
        return x >= 1 && x <= BoardColumns && y >= 1 && y <= BoardRows &&
               (g.Board(x, y) == 0 || (x == g.WalkX && y == g.WalkY));
    };
    if (!passable(g.DestX, g.DestY)) return steps;

    Cell queue[CellCount];
    int head = 0;
    int tail = 0;
    queue[tail++] = {g.DestX, g.DestY};
    steps(g.DestX, g.DestY) = 0;
    while (head < tail) {
        const Cell c = queue[head++];
        for (const Cell d : Directions) {
            const int nx = c.x + d.x;
            const int ny = c.y + d.y;
            if (!passable(nx, ny) || steps(nx, ny) >= 0) continue;
            steps(nx, ny) = steps(c.x, c.y) + 1;
            queue[tail++] = {nx, ny};
        }
    }
    return steps;
}

} // namespace

void Clear_Mass(Game& g)
{
    for (int x = 0; x <= 7; ++x)
        for (int y = 0; y <= 6; ++y) {
            g.DistanceMap(x, y) = DistanceBase - std::abs(x - g.DestX) - std::abs(y - g.DestY);
            g.PenaltyRight(x, y) = 0;
            g.PenaltyLeft(x, y) = 0;
            g.PenaltyUp(x, y) = 0;
            g.PenaltyDown(x, y) = 0;
        }
}

Step walker_step(Game& g, int chosenPenalty, bool stuckTest)
{
    score_directions(g);
    if (stuckTest && g.ScoreRight < 0 && g.ScoreLeft < 0 && g.ScoreUp < 0 && g.ScoreDown < 0)
        return Step::Stuck;
    return move_walker(g, choose_step(g, chosenPenalty));
}

int shortest_walk(const Game& g)
{
    return steps_to_target(g)(g.WalkX, g.WalkY);
}

Step walk_step(Game& g, int ticksLeft)
{
    const Grid<int> steps = steps_to_target(g);
    const int here = steps(g.WalkX, g.WalkY);
    score_directions(g);
    Cell next = choose_step(g, WalkChosenPenalty);
    const int there = steps(next.x, next.y);
    if (here > 0 && (there < 0 || there >= ticksLeft)) {
        // The walker would wander past its time: on along a shortest path instead.
        for (const Cell d : Directions) {
            next = {g.WalkX + d.x, g.WalkY + d.y};
            if (steps(next.x, next.y) == here - 1) break;
        }
    }
    return move_walker(g, next);
}

Check check_walk(Game& g, int* steps)
{
    int taken = 0;
    Check result = Check::Refused;
    while (taken < CheckStepLimit) {
        if (walker_step(g, CheckChosenPenalty, true) == Step::Stuck) break;
        ++taken;
        if (g.WalkX == g.DestX && g.WalkY == g.DestY) {
            result = Check::Accepted;
            break;
        }
    }
    // Either way the board goes back to how it was before the click; the animation makes the move.
    g.Board(g.WalkX, g.WalkY) = 0;
    g.Board(g.DestX, g.DestY) = 0;
    g.Board(g.SelX, g.SelY) = g.MovingColour;
    if (steps) *steps = taken;
    return result;
}

} // namespace trevonia
