#pragma once
// The turn cycle of the game window: starting a board, selection and move check, the walk,
// lines and bursts, new balloons and the turn change. Display-free: it drives a BoardView.
#include "game/board_view.h"
#include "game/game.h"
#include "game/game_store.h"
#include "game/network_link.h"
#include "game/random_source.h"

namespace trevonia {

class GameFlow {
public:
    GameFlow(Game& g, BoardView& view, GameStore& store, RandomSource& random, NetworkLink& net);

    void new_game();
    void Image1_Click(int index);
    // Skip-turn button.
    void Command1_Click();
    void Timer1_Timer(); // shake
    void Timer2_Timer(); // walk one cell
    void test_lines();
    void Timer3_Timer(); // burst, then the turn change
    void burst_pass();   // one of the paced shrink passes
    void next_game();
    // A tick of the computer's turn: the first selects its balloon, the next sends it to its target; a
    // computer with no move skips.
    void computer_tick();
    // The turn belongs to a seat the computer plays: the player's clicks wait.
    bool computer_to_move() const;

    // Gives up a move still shaking, walking or bursting, so it cannot finish into another game;
    // polling stops too. The board takes clicks again.
    void stop_move();
    // Starts the walk of an accepted move (also the replay of another player's move).
    void start_walk();
    // Save_Game, telling the player when the data folder cannot be written.
    bool save();

    static constexpr int BurstPasses = 21;

    Game& game() { return g_; }
    NetworkLink& network() { return net_; }
    GameStore& store() { return store_; }

private:
    void click_cell(int index);
    void skip_turn();
    // Starts the computer's turn when the turn is the computer's.
    void start_computer_turn();
    void deselect();
    void accept_move();
    void finish_burst();
    void pass_turn();
    // The last move as stored and sent.
    void record_move();
    // One balloon of each player's colour on fresh cells; the turn passes.
    void place_player_colours(int players);
    void store_turn();

    Game& g_;
    BoardView& view_;
    GameStore& store_;
    RandomSource& random_;
    NetworkLink& net_;
    int walkTicksLeft_ = 0;
    int burstPass_ = 0;
    bool moving_ = false;     // from an accepted move or a skip until the turn change
    int computerTarget_ = -1; // the cell the computer's selected balloon goes to
};

} // namespace trevonia
