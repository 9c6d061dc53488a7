#pragma once
// Codes that name players, games and chat pages, and the join code a friend types.
#include "game/state_text.h"

#include <QString>

namespace trevonia {

// True when the text has exactly `length` characters, each of 0-9 or A-Z.
bool is_code_text(const QString& text, int length);
// PlayerCode and GameCode: 8 such characters.
inline bool is_game_code(const QString& text)
{
    return is_code_text(text, 8);
}

// The 12-character code mailed to the friend invited to `seat` (2 or 3) of the game whose first state
// is given: GameCode, the first 3 characters of ChatKey, then the seat; two-player games always say "2".
QString join_code(const Slot& state, int seat);

} // namespace trevonia
