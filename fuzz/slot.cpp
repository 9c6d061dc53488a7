// A slot as the saved-games file or the server holds it: reading never fails, and saving the game read
// from it twice gives the same slot.
#include "fuzz/fuzz_check.h"
#include "game/state_text.h"

using namespace trevonia;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString slot = fuzz::text_of(data, size);
    Game first;
    // Reading takes any text; the state it sets must agree with slot_state, and every cell of both
    // boards must hold a code from 0 to 9.
    read_slot(slot, first);
    FUZZ_CHECK(slot_state(slot) == first.GameState);
    for (int y = 1; y <= BoardRows; ++y)
        for (int x = 1; x <= BoardColumns; ++x)
            FUZZ_CHECK(first.Board(x, y) >= 0 && first.Board(x, y) <= 9 && first.TurnBoard(x, y) >= 0 &&
                       first.TurnBoard(x, y) <= 9);

    // A fixed time lets the two builds be compared character for character.
    static const QDateTime now(QDate(2024, 3, 5), QTime(14, 7, 9));
    // The first character picks the type; a non-digit gives digitValue -1 and an empty slot gives
    // 1, and either way qBound keeps the type within 1 to 9.
    first.GameType = qBound(1, slot.isEmpty() ? 1 : slot.at(0).digitValue(), 9);
    const QString saved = build_slot(first, now);
    FUZZ_CHECK(saved.size() <= SlotLength);
    Game second;
    read_slot(saved, second);
    // The type is copied over so both builds use the same one, whatever read_slot sets it to.
    second.GameType = first.GameType;
    // Saving what was read back must give exactly the first save, and the names, addresses, code
    // and boards must come through the round unchanged.
    FUZZ_CHECK(build_slot(second, now) == saved);
    FUZZ_CHECK(second.PlayerName1 == first.PlayerName1 && second.PlayerName2 == first.PlayerName2 &&
               second.PlayerName3 == first.PlayerName3 && second.InviteAddress2 == first.InviteAddress2 &&
               second.InviteAddress3 == first.InviteAddress3 && second.GameCode == first.GameCode);
    FUZZ_CHECK(second.Board == first.Board && second.TurnBoard == first.TurnBoard);
    return 0;
}
