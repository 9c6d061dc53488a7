#pragma once
// The signed-in player's saved-games file: nine slots of 273 characters, one per game type.
#include "game/clock.h"
#include "game/game.h"

#include <array>
#include <functional>

namespace trevonia {

constexpr int SaveRecordLength = 9 * 273;

class SavedGames {
public:
    SavedGames(QString programFolder, const Clock& clock) : folder_(std::move(programFolder)), clock_(clock)
    {
    }

    // Stores the current game into its slot; the other eight slots keep their bytes.
    bool Save_Game(Game& g);
    void Read_Game(Game& g);
    void Load_Session_Info(Game& g);
    // Writes the nine starting slots of a newly registered player.
    bool write_default_slots(const QString& playerCode, const QString& playerName);

    const QString& last_error() const { return error_; }
    const QString& program_folder() const { return folder_; }
    // Told after every Load_Session_Info, so the menu can show which games can be continued.
    std::function<void(const Game&)> on_session_info;

private:
    QString folder_;
    const Clock& clock_;
    QString error_;
};

// Which game types have a game to continue (index 1..9).
std::array<bool, 10> continuable_types(const Game& g);

} // namespace trevonia
