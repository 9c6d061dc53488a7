// A state text as the server receives it and the game reads it back: what parses builds back to the same
// value, and an invitation gives a join code for every seat it invites.
#include "game/state_text.h"
#include "fuzz/fuzz_check.h"
#include "game/game_types.h"
#include "net/join_code.h"

using namespace trevonia;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString state = fuzz::text_of(data, size);
    const std::optional<Slot> slot = parse_state_text(state);
    if (!slot) return 0;
    FUZZ_CHECK(state.size() >= StateMinLength && state.size() <= StateMaxLength);
    FUZZ_CHECK(is_game_type(slot->GameType) && game_type(slot->GameType).network);
    FUZZ_CHECK(slot->PlayerName1.size() <= 30 && slot->InviteAddress2.size() <= 30 &&
               slot->InviteAddress3.size() <= 30 && slot->ChatKey.size() <= 4);
    const QString again = build_state_text(*slot);
    const std::optional<Slot> reread = parse_state_text(again);
    FUZZ_CHECK(reread && *reread == *slot && build_state_text(*reread) == again);
    if (slot->is_invitation())
        for (int seat = 2; seat <= players_of(slot->GameType); ++seat)
            FUZZ_CHECK(join_code(*slot, seat).size() == InvitationCodeLength);
    return 0;
}
