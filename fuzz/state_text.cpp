// A state text as the server receives it and the game reads it back: the fields the server acts on,
// and the join code mailed from an invitation.
#include "fuzz/fuzz_check.h"
#include "net/join_code.h"
#include "net/state_fields.h"

using namespace trevonia;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString state = fuzz::text_of(data, size);
    const int type = state_game_type(state);
    FUZZ_CHECK(type >= -1 && type <= 9);
    FUZZ_CHECK(state_game_state(state) >= -1 && state_game_state(state) <= 9);
    FUZZ_CHECK(players_of_type(type) >= 0 && players_of_type(type) <= 3);
    FUZZ_CHECK(server_folder(type).isEmpty() == (type < 4));
    if (const std::optional<int> score = state_score1(state)) FUZZ_CHECK(state.size() >= 97);
    FUZZ_CHECK(state_name1(state).size() <= 30);
    FUZZ_CHECK(state_invite_address2(state).size() <= 30 && state_invite_address3(state).size() <= 30);
    const QString code = state_game_code(state);
    FUZZ_CHECK(code.size() <= 8 && state_chat_key(state).size() <= 4);
    if (is_game_code(code)) FUZZ_CHECK(state.size() >= 272);
    if (state_is_invitation(state)) {
        FUZZ_CHECK(state.size() == StateMaxLength);
        for (int seat = 2; seat <= 3; ++seat)
            FUZZ_CHECK(join_code(state, seat).size() == 12);
    }
    return 0;
}
