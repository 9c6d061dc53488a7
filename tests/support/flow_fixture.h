#pragma once
// The turn cycle on a fake view, a temporary program folder, a fixed clock and a scripted generator.
#include "fake_view.h"
#include "game/game_flow.h"
#include "players/saved_games.h"

#include <QTemporaryDir>

namespace trevonia {

// Runs the walk, the burst and the turn change as their timers would, to their end; false when they
// are still running after `limit` ticks.
inline bool run_move_timers(GameFlow& flow, const FakeView& view, int limit = 1000)
{
    for (int tick = 0; tick < limit; ++tick) {
        if (view.running(GameTimer::Walk))
            flow.Timer2_Timer();
        else if (view.running(GameTimer::Burst))
            flow.Timer3_Timer();
        else if (view.running(GameTimer::BurstPacer))
            flow.burst_pass();
        else
            return true;
    }
    return false;
}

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
