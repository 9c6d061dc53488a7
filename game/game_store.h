#pragma once
// Where the signed-in player's games are kept between moves and runs. The players' files implement it;
// the game only asks for its slots to be saved and read.
#include "game/game.h"

#include <functional>

namespace trevonia {

class GameStore {
public:
    virtual ~GameStore() = default;
    // Stores the current game into its slot. False, with a reason in last_error(), when it cannot.
    virtual bool Save_Game(Game& g) = 0;
    virtual void Read_Game(Game& g) = 0;
    // Reads the nine slots into the state; false, with a reason in last_error(), when they cannot be read.
    virtual bool Load_Session_Info(Game& g) = 0;
    virtual const QString& last_error() const = 0;
    // The program folder, where the shipped files (sounds) are.
    virtual const QString& program_folder() const = 0;

    // Told after every Load_Session_Info, so the menu can show which games can be continued.
    std::function<void(const Game&)> on_session_info;
};

} // namespace trevonia
