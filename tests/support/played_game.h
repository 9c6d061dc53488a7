#pragma once
// A whole network game played on one computer through the real turn cycle, the computer choosing the
// moves of every seat in turn, and the state texts the game uploads on the way, as the network game
// builds them: the honest games the server must accept.
#include "flow_fixture.h"
#include "game/board.h"
#include "game/computer_move.h"
#include "game/state_text.h"
#include "outcome/end_of_game.h"

#include <QStringList>

namespace trevonia {

class UploadRecorder : public NetworkLink {
public:
    explicit UploadRecorder(const Clock& clock) : clock_(clock) {}
    void Send_Game_Info(Game& g) override
    {
        Slot state = slot_of(g, clock_.now());
        if (is_network_multi_player(g.GameType)) state.MySeat = 0;
        state.GameCode = g.PlayerCode;
        uploads << build_state_text(state);
    }
    bool charge_fee(Game&, const QString&) override { return true; }

    QStringList uploads;

private:
    const Clock& clock_;
};

struct PlayedGame {
    QStringList uploads;
    int score1 = 0, score2 = 0, score3 = 0;
};

// Game `type` (a network type) of player `code` from its first board to its end. A one-player game
// ends as one that took a records place reports it.
inline PlayedGame play_network_game(int type, const QString& code, unsigned seed,
                                    const QString& name = QStringLiteral("Оксана"))
{
    QTemporaryDir dir;
    FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(10, 20, 30))};
    Game g;
    FakeView view;
    SavedGames store{dir.path(), clock};
    ScriptedRandom random(seed);
    UploadRecorder net(clock);
    GameFlow flow{g, view, store, random, net};
    g.GameType = type;
    g.PlayerName = name;
    g.PlayerCode = code;
    store.write_default_slots(code, g.PlayerName);
    flow.new_game();
    g.GameCode = code;
    for (int turn = 0; turn < 400 && view.lost == 0; ++turn) {
        g.MySeat = is_network_multi_player(type) ? g.CurrentPlayer : 1;
        const qsizetype sent = net.uploads.size();
        if (const std::optional<ComputerMove> move = choose_computer_move(g, random)) {
            flow.Image1_Click(cell_index(move->fromX, move->fromY));
            flow.Image1_Click(cell_index(move->toX, move->toY));
            run_move_timers(flow, view);
        }
        // No move, or one the walker refused: the seat skips.
        if (net.uploads.size() == sent && view.lost == 0) {
            flow.Command1_Click();
            run_move_timers(flow, view);
        }
    }
    PlayedGame played{{}, g.Score1, g.Score2, g.Score3};
    if (is_one_player(type)) {
        reset_finished_game(g);
        net.Send_Game_Info(g);
    }
    played.uploads = net.uploads;
    return played;
}

} // namespace trevonia
