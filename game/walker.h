#pragma once
// The path walker: a greedy walk over a distance map that learns from penalties,
// used both to check a move and to animate it.
#include "game/game.h"

namespace trevonia {

constexpr int DistanceBase = 100;
constexpr int BlockedPenalty = 15;
constexpr int CheckChosenPenalty = 15;
constexpr int WalkChosenPenalty = 25;
constexpr int FallbackPenalty = 10;
constexpr int CheckStepLimit = 1000;
// An animation that has not arrived after this many ticks lands at once, so the board never stays locked.
constexpr int WalkTickLimit = 60;

void Clear_Mass(Game& g);

enum class Step { Moved, Stayed, Stuck };

// One step from (WalkX, WalkY): scores, then the move by the given chosen-direction penalty.
// With stuckTest a walker whose four scores are all negative does not move.
Step walker_step(Game& g, int chosenPenalty, bool stuckTest);

enum class Check { Accepted, Refused };

// The check walk from (WalkX, WalkY) to (DestX, DestY) with MovingColour. On either result the board
// is as before the walk (the balloon back on SelX, SelY). Steps taken are returned in steps.
Check check_walk(Game& g, int* steps = nullptr);

} // namespace trevonia
