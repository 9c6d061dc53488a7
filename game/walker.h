#pragma once
// The path walker: a greedy walk over a distance map that learns from penalties,
// used both to check a move and to animate it. The animation is kept on a short leash.
#include "game/game.h"

namespace trevonia {

constexpr int DistanceBase = 100;
constexpr int BlockedPenalty = 15;
constexpr int CheckChosenPenalty = 15;
constexpr int WalkChosenPenalty = 25;
constexpr int FallbackPenalty = 10;
constexpr int CheckStepLimit = 1000;
// The animation may take this many ticks more than the shortest free path: the walker keeps its own
// way where that is short, but never shuffles round the start while the board is locked.
constexpr int WalkSlack = 2;
// A walk with no free path at all lands after this many ticks, so the board never stays locked.
constexpr int WalkTickLimit = 60;

void Clear_Mass(Game& g);

enum class Step { Moved, Stayed, Stuck };

// One step from (WalkX, WalkY): scores, then the move by the given chosen-direction penalty.
// With stuckTest a walker whose four scores are all negative does not move.
Step walker_step(Game& g, int chosenPenalty, bool stuckTest);

// Steps of a shortest way from (WalkX, WalkY) to (DestX, DestY) through empty cells, -1 if there is none.
int shortest_walk(const Game& g);

// One tick of the animation, which has ticksLeft ticks (this one included) to arrive. The walker takes
// its own step while that keeps the target within reach in time; otherwise the balloon goes on along a
// shortest way, the first of right, left, up, down that shortens it.
Step walk_step(Game& g, int ticksLeft);

enum class Check { Accepted, Refused };

// The check walk from (WalkX, WalkY) to (DestX, DestY) with MovingColour. On either result the board
// is as before the walk (the balloon back on SelX, SelY). Steps taken are returned in steps.
Check check_walk(Game& g, int* steps = nullptr);

} // namespace trevonia
