/*
 * Records each board-view call in public fields the test reads afterwards: counters for redraws,
 * losses and turns, flags for controls, a map for timers and lists for sounds and warnings. A
 * timer that was never set reads as stopped. The cell lefts exist only after layout_pass or
 * set_cell_left, because cell_left reads them with map::at, which throws std::out_of_range for a
 * missing index. ScriptedRandom hands out queued numbers before falling back to its seeded
 * sequence. board_from builds a grid whose frame is filled with 1.
 */
#pragma once
// A board view that records what the turn cycle asked of it.
#include "game/board_view.h"
#include "game/game.h"
#include "game/random_source.h"

#include <QList>
#include <QStringList>
#include <deque>
#include <map>

namespace trevonia {

class FakeView : public BoardView {
public:
    void redraw() override { ++redraws; }
    void layout_pass() override
    {
        // Six lefts per row, the same in every row: i = 0 gives 1 * 990 + 2200 = 3190, i = 5 gives
        // 8140, and i = 6 starts again at 3190.
        for (int i = 0; i < 30; ++i)
            lefts[i] = (i % 6 + 1) * 990 + 2200;
    }
    void set_cells_enabled(bool on) override { cellsEnabled = on; }
    void set_timer(GameTimer t, bool on) override { timers[t] = on; }
    bool timer_running(GameTimer t) const override
    {
        // find rather than operator[], because this method is const and must not add an entry.
        auto it = timers.find(t);
        return it != timers.end() && it->second;
    }
    // Throws for an index that no layout_pass or set_cell_left has stored.
    int cell_left(int index) const override { return lefts.at(index); }
    void set_cell_left(int index, int left) override { lefts[index] = left; }
    void shrink_cell(int index) override { ++shrinks[index]; }
    void arrange_for_players(int p) override { players = p; }
    void set_chat_controls_visible(bool on) override { chatVisible = on; }
    void set_skip_turn_enabled(bool on) override { skipEnabled = on; }
    void set_send_enabled(bool on) override { sendEnabled = on; }
    void play_sound(const QString& name) override { sounds << name; }
    void turn_came() override { ++turnsCame; }
    void Lost() override { ++lost; }
    void warn(const QString& a, const QString& b) override { warnings << a + '\n' + b; }

    // The same answer as timer_running, for the run_move_timers loop.
    bool running(GameTimer t) const { return timer_running(t); }

    int redraws = 0;
    bool cellsEnabled = true;
    std::map<GameTimer, bool> timers;
    std::map<int, int> lefts;
    std::map<int, int> shrinks;
    int players = 0;
    bool chatVisible = false, skipEnabled = false, sendEnabled = false;
    QStringList sounds;
    int lost = 0;
    int turnsCame = 0;
    QStringList warnings;
};

// Plays back given numbers first, then a seeded sequence.
class ScriptedRandom : public RandomSource {
public:
    explicit ScriptedRandom(unsigned seed = 1) : seeded_(seed) {}
    void push(double r) { queue_.push_back(r); }
    // The number that makes random_column / random_row give exactly this cell.
    void push_cell(int x, int y)
    {
        // The middle of the x-th sixth of 0..1: x = 1 gives 0.5 / 6 ≈ 0.083, and x = 6 gives 5.5 /
        // 6 ≈ 0.917. The second value uses fifths for the five rows.
        push((x - 1 + 0.5) / 6.0);
        push((y - 1 + 0.5) / 5.0);
    }
    // The middle of the c-th third: c = 3 gives 2.5 / 3 ≈ 0.833.
    void push_colour(int c) { push((c - 1 + 0.5) / 3.0); }
    double next() override
    {
        // Counts every draw, queued or seeded.
        ++drawn;
        if (queue_.empty()) return seeded_.next();
        const double r = queue_.front();
        queue_.pop_front();
        return r;
    }
    int drawn = 0;

private:
    std::deque<double> queue_;
    SeededRandom seeded_;
};

// Board from five rows of six characters: '.' empty, 'R' red, 'B' blue, 'G' green.
inline BoardGrid board_from(const QStringList& rows)
{
    BoardGrid b{};
    // Every cell of the 8 by 7 grid starts at 0, with the outer frame (x 0 or 7, y 0 or 6) set to
    // 1.
    for (int x = 0; x <= 7; ++x)
        for (int y = 0; y <= 6; ++y)
            b(x, y) = (x == 0 || x == 7 || y == 0 || y == 6) ? 1 : 0;
    // Missing rows or short rows leave their cells at 0. Rows past the fifth and characters past
    // the sixth are ignored.
    for (int y = 1; y <= 5 && y <= rows.size(); ++y)
        for (int x = 1; x <= 6 && x <= rows[y - 1].size(); ++x) {
            const QChar c = rows[y - 1][x - 1];
            // Any character other than R, B or G counts as empty.
            b(x, y) = c == 'R' ? 1 : c == 'B' ? 2 : c == 'G' ? 3 : 0;
        }
    return b;
}

} // namespace trevonia
