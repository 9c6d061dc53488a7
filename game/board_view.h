#pragma once
// What the turn cycle asks of the game window. The window implements it; tests fake it.
#include <QString>

namespace trevonia {

enum class GameTimer {
    Shake = 1,
    Walk = 2,
    Burst = 3,
    Comments = 4,
    Busy = 5,
    Poll = 6,
    Chat = 7,
    BurstPacer = 8,
    Computer = 9 // paces the computer's turn: the select, then the target
};

class BoardView {
public:
    virtual ~BoardView() = default;
    virtual void redraw() = 0;
    // Every cell picture back at its home place and size.
    virtual void layout_pass() = 0;
    virtual void set_cells_enabled(bool on) = 0;
    virtual void set_timer(GameTimer timer, bool on) = 0;
    virtual bool timer_running(GameTimer timer) const = 0;
    // Horizontal place of a cell picture, in twips.
    virtual int cell_left(int index) const = 0;
    virtual void set_cell_left(int index, int left) = 0;
    // One burst pass: the picture shrinks by 10 twips on every side.
    virtual void shrink_cell(int index) = 0;
    virtual void arrange_for_players(int players) = 0;
    virtual void set_chat_controls_visible(bool on) = 0;
    virtual void set_skip_turn_enabled(bool on) = 0;
    virtual void set_send_enabled(bool on) = 0;
    // Plays a file of the sounds folder, e.g. "choice.wav".
    virtual void play_sound(const QString& name) = 0;
    // Another computer's move is replayed and the turn is this seat's: a player looking elsewhere is told.
    virtual void turn_came() = 0;
    // The end of a game: outcome, records and the result window.
    virtual void Lost() = 0;
    virtual void warn(const QString& line1, const QString& line2) = 0;
};

} // namespace trevonia
