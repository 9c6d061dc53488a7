#pragma once
// The shell's procedures: start-up of the sound, accepting the options, Pause_Game and Quit_Game.
#include "shell/commentary.h"
#include "shell/music.h"
#include "shell/options.h"

#include <array>

namespace trevonia {

// What the procedures need of the windows.
class ShellView {
public:
    virtual ~ShellView() = default;
    // The game window's timers by number (Timer1 ... Timer7, 8 paces the burst, 9 the computer's turn).
    virtual bool timer_enabled(int timer) const = 0;
    virtual void set_timer_enabled(int timer, bool on) = 0;
    // "Пауза!": returns when the player has closed it.
    virtual void show_pause_box() = 0;
    // Every window, the start window first, then the game window, then the rest.
    virtual void close_windows() = 0;
    virtual void end_program() = 0;
};

// The timers a pause freezes: shake, walk, burst with its pacer, commentary, the computer's turn.
// Network timers run on.
constexpr std::array<int, 6> PausedTimers{1, 2, 3, 8, 4, 9};

class ShellFlow {
public:
    ShellFlow(ShellView& view, Options& options, Music& music, Commentary& commentary);

    // From the start window's load: everything on, and the music begins.
    void start_up();
    // The options window's accept button and close box.
    void accept_options();
    void Pause_Game();
    // Runs once: later calls, including those from windows it closes, do nothing.
    void Quit_Game();
    bool quitting() const { return quitting_; }

private:
    ShellView& view_;
    Options& options_;
    Music& music_;
    Commentary& commentary_;
    bool quitting_ = false;
};

} // namespace trevonia
