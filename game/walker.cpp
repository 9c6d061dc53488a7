#include "game/walker.h"

#include <cstdlib>

namespace trevonia {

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
    const int x = g.WalkX;
    const int y = g.WalkY;
    BoardGrid& b = g.Board;

    g.ScoreRight = g.ScoreLeft = g.ScoreUp = g.ScoreDown = 0;
    if (b(x + 1, y) != 0) g.PenaltyRight(x, y) += BlockedPenalty;
    if (b(x - 1, y) != 0) g.PenaltyLeft(x, y) += BlockedPenalty;
    if (b(x, y - 1) != 0) g.PenaltyUp(x, y) += BlockedPenalty;
    if (b(x, y + 1) != 0) g.PenaltyDown(x, y) += BlockedPenalty;

    const int r = g.ScoreRight = g.DistanceMap(x + 1, y) - g.PenaltyRight(x, y);
    const int l = g.ScoreLeft = g.DistanceMap(x - 1, y) - g.PenaltyLeft(x, y);
    const int u = g.ScoreUp = g.DistanceMap(x, y - 1) - g.PenaltyUp(x, y);
    const int d = g.ScoreDown = g.DistanceMap(x, y + 1) - g.PenaltyDown(x, y);

    if (stuckTest && r < 0 && l < 0 && u < 0 && d < 0) return Step::Stuck;

    b(x, y) = 0;
    int nx = x;
    int ny = y;
    // Ties go right, left, up, down in that order.
    if (r >= l && r >= u && r >= d && b(x + 1, y) == 0) {
        g.PenaltyRight(x, y) += chosenPenalty;
        nx = x + 1;
    } else if (l >= r && l >= u && l >= d && b(x - 1, y) == 0) {
        g.PenaltyLeft(x, y) += chosenPenalty;
        nx = x - 1;
    } else if (u >= l && u >= r && u >= d && b(x, y - 1) == 0) {
        g.PenaltyUp(x, y) += chosenPenalty;
        ny = y - 1;
    } else if (d >= l && d >= r && d >= u && b(x, y + 1) == 0) {
        g.PenaltyDown(x, y) += chosenPenalty;
        ny = y + 1;
    } else if (b(x + 1, y) == 0) {
        g.PenaltyRight(x, y) += FallbackPenalty;
        nx = x + 1;
    } else if (b(x - 1, y) == 0) {
        g.PenaltyLeft(x, y) += FallbackPenalty;
        nx = x - 1;
    } else if (b(x, y - 1) == 0) {
        g.PenaltyUp(x, y) += FallbackPenalty;
        ny = y - 1;
    } else if (b(x, y + 1) == 0) {
        g.PenaltyDown(x, y) += FallbackPenalty;
        ny = y + 1;
    }
    g.WalkX = nx;
    g.WalkY = ny;
    b(nx, ny) = g.MovingColour;
    return (nx == x && ny == y) ? Step::Stayed : Step::Moved;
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
