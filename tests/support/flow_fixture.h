#pragma once
// The turn cycle on a fake view, a temporary program folder, a fixed clock and a scripted generator.
#include "fake_view.h"
#include "game/game_flow.h"
#include "players/saved_games.h"

#include <QTemporaryDir>

namespace trevonia {

struct FlowFixture {
    explicit FlowFixture(unsigned seed) : random(seed) {}

    QTemporaryDir dir;
    FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(10, 20, 30))};
    Game g;
    FakeView view;
    SavedGames store{dir.path(), clock};
    ScriptedRandom random;
    NetworkLink net;
    GameFlow flow{g, view, store, random, net};
};

} // namespace trevonia
