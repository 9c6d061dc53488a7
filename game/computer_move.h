#pragma once
// The computer's move: which balloon of its colour goes where. Display-free, and the same for the same
// game and random numbers.
#include "game/game.h"
#include "game/random_source.h"

#include <optional>
#include <vector>

namespace trevonia {

struct ComputerMove {
    int fromX = 0, fromY = 0, toX = 0, toY = 0;
    bool operator==(const ComputerMove&) const = default;
};

// The move the computer makes for CurrentPlayer's colour, one the move check accepts; none when no
// balloon of that colour can reach a free cell. Equally good moves are told apart by the random source.
std::optional<ComputerMove> choose_computer_move(const Game& g, RandomSource& random);

// How much better one move looks than another to the computer: lines completed, and then, on average
// over where the new balloons may fall, the lines they complete, the opponents' lines left open, lines
// built, room kept. Only the order of these values means anything.
int computer_move_value(const Game& g, const ComputerMove& move);

// Every move of CurrentPlayer's colour to a free cell it has a free path to, in board order.
std::vector<ComputerMove> free_moves(const Game& g);
// Whether the player's move check (the walker) accepts the move.
bool passes_move_check(const Game& g, const ComputerMove& move);

} // namespace trevonia
