#pragma once
// Whether an uploaded state of a network game follows from the upload before it: the move legal on the
// board the players saw, the bursts and the scores what that move makes, the new balloons on free cells in
// the colours due. The server trusts only games whose every upload follows.
#include "game/state_text.h"

#include <optional>

namespace trevonia {

struct UploadCheck {
    bool follows = false;
    // The upload begins a game: nothing before it counts for what comes after.
    bool start = false;
    // The game's last upload again, as a client sends it when it heard no answer.
    bool repeated = false;
    // Why it does not follow, for the log.
    QString why;
};

// A state a client uploads when a game begins: no points yet, and a board with only the first balloons
// (or none, as a finished game is cleared).
bool is_start_state(const Slot& state);

// Checks `next` against `previous`, the game's last upload (nothing for a game with no upload yet).
UploadCheck check_upload(const std::optional<Slot>& previous, const Slot& next);
// The same for a game no longer trusted, which only a new start makes trusted again: the turn is not
// replayed, so an upload follows only as a start or as the last upload again.
UploadCheck check_untrusted_upload(const std::optional<Slot>& previous, const Slot& next);

} // namespace trevonia
