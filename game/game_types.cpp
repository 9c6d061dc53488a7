/*
 * Looks up the fixed facts of a game type in a nine-row table ordered by type, so row i holds type
 * i + 1; numbers outside 1..9 get the blank NoType row instead of a read past the table.
 */
#include "game/game_types.h"

namespace trevonia {

namespace {

// Zero players, not networked, unrated, with empty texts: what callers get for a number that is no
// game type.
const GameTypeFacts NoType{0, 0, false, false, "", 0, 0, "", "", ""};

const GameTypeFacts Types[] = {
    {1, 1, false, false, "", 0, 0, "звичайна, один гравець", " (нормальна гра, один гравець)", "normal_one"},
    {2, 2, false, false, "", 0, 0, "звичайна, два гравці", " (нормальна гра, два гравці)", "normal_two"},
    {3, 3, false, false, "", 0, 0, "звичайна, три гравці", " (нормальна гра, три гравці)", "normal_three"},
    {4, 1, true, false, "internet/one/", 0, 0, "Інтернет-гра, один гравець", " (Інтернет-гра, один гравець)",
     "internet_one"},
    {5, 2, true, false, "internet/two/", 0, 0, "Інтернет-гра, два гравці", " (Інтернет-гра, два гравці)",
     "internet_two"},
    {6, 3, true, false, "internet/three/", 0, 0, "Інтернет-гра, три гравці", " (Інтернет-гра, три гравці)",
     "internet_three"},
    {7, 1, true, true, "vembo/one/", 10, 100, "vembo-гра!, один гравець", " (vembo-гра!, один гравець)",
     "vembo_one"},
    {8, 2, true, true, "vembo/two/", 5, 10, "vembo-гра!, два гравці", " (vembo-гра!, два гравці)",
     "vembo_two"},
    {9, 3, true, true, "vembo/three/", 5, 15, "vembo-гра!, три гравці", " (vembo-гра!, три гравці)",
     "vembo_three"},
};

} // namespace

bool is_game_type(int type)
{
    return type >= FirstGameType && type <= LastGameType;
}

const GameTypeFacts& game_type(int type)
{
    // Example: game_type(8) reads Types[7], two players, fee 5, top award 10; game_type(0) or
    // game_type(10) returns NoType.
    return is_game_type(type) ? Types[type - FirstGameType] : NoType;
}

} // namespace trevonia
