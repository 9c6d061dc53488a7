/*
 * Picks the game type a player signs in on by comparing the save stamps of the player's nine slots
 * once SavedGames has loaded them.
 */
#include "players/sign_in.h"

#include "game/state_text.h"
#include "players/saved_games.h"

namespace trevonia {

QString save_key(const QString& savedDate, const QString& savedTime)
{
    // The dd.MM.yyyy date is reordered to yyyyMMdd and the time follows, so two keys compare as
    // text in the order of their stamps.
    return savedDate.mid(6, 4) + savedDate.mid(3, 2) + savedDate.mid(0, 2) + savedTime;
}

int most_recent_game_type(const std::array<QString, 10>& saveSlots)
{
    auto key_of = [&](int type) {
        // Slots that hold no game have blanks here, which sort before any date.
        const Slot slot = parse_slot(saveSlots[type], type).value_or(Slot{});
        return save_key(slot.SavedDate, slot.SavedTime);
    };
    int best = 1;
    QString bestKey = key_of(1);
    for (int k = 2; k <= 9; ++k) {
        const QString key = key_of(k);
        // Only a strictly greater key wins, so a tie keeps the lower type.
        if (key > bestKey) {
            best = k;
            bestKey = key;
        }
    }
    return best;
}

bool sign_in(Game& g, SavedGames& store, const Roster& roster, int n)
{
    g.PlayerName = roster.RosterNames[n];
    g.PlayerCode = roster.RosterCodes[n];
    // On failure the name and code stay set, and GameType keeps its old value.
    if (!store.Load_Session_Info(g)) return false;
    g.GameType = most_recent_game_type(g.SaveSlots);
    return true;
}

} // namespace trevonia
