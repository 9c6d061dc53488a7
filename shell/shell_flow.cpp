/*
 * Runs the shell's procedures through a ShellView, changing the Options that the shell owns and
 * driving Music and Commentary. Pause_Game records which of the paused timers were running, stops
 * all sound, waits in the pause box, and afterwards restores only what had been on. Quit_Game sets
 * quitting_ before anything else, so calls made again from the windows it closes, and a pause box
 * closed by quitting, do nothing more.
 */
#include "shell/shell_flow.h"

namespace trevonia {

ShellFlow::ShellFlow(ShellView& view, Options& options, Music& music, Commentary& commentary)
    : view_(view), options_(options), music_(music), commentary_(commentary)
{
}

void ShellFlow::start_up()
{
    options_ = Options{};
    music_.start_up();
}

void ShellFlow::accept_options()
{
    if (quitting_) return;
    // play() carries on from where the music was stopped, so switching it back on resumes the track.
    if (options_.music)
        music_.play();
    else
        music_.stop();
    view_.set_timer_enabled(4, options_.comments);
}

void ShellFlow::Pause_Game()
{
    // wasRunning[i] belongs to PausedTimers[i]; for example, if only the walk timer 2 was running,
    // only timer 2 restarts after the box.
    std::array<bool, PausedTimers.size()> wasRunning{};
    for (std::size_t i = 0; i < PausedTimers.size(); ++i)
        wasRunning[i] = view_.timer_enabled(PausedTimers[i]);
    const bool musicOn = options_.music;
    const bool commentsOn = options_.comments;
    for (int timer : PausedTimers)
        view_.set_timer_enabled(timer, false);
    music_.stop();
    commentary_.stop();

    view_.show_pause_box();
    if (quitting_) return;

    if (musicOn) music_.play();
    if (commentsOn) commentary_.play();
    for (std::size_t i = 0; i < PausedTimers.size(); ++i)
        if (wasRunning[i]) view_.set_timer_enabled(PausedTimers[i], true);
}

void ShellFlow::Quit_Game()
{
    if (quitting_) return;
    quitting_ = true;
    music_.stop();
    music_.close();
    commentary_.stop();
    commentary_.close();
    view_.close_windows();
    view_.end_program();
}

} // namespace trevonia
