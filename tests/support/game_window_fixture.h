#pragma once
// The game window with its result windows, on a temporary program folder, offline and silent.
#include "fake_view.h"
#include "game/form2.h"
#include "outcome/results_ui.h"
#include "players/saved_games.h"
#include "window_helpers.h"

#include <QTemporaryDir>

namespace trevonia {

struct GameWindowFixture {
    explicit GameWindowFixture(unsigned seed) : random(seed) {}

    QTemporaryDir dir;
    Clock clock;
    ScriptedRandom random;
    Game g;
    NetworkPlay offline;
    RecordingSounds sounds;
    SavedGames store{dir.path(), clock};
    Form2 window{g, store, random, offline, sounds};
    Results results{window, g, store, offline};
};

} // namespace trevonia
