// The computer against a random mover and a one-ply greedy mover, in local two-player games played
// through the turn cycle itself. The computer takes seat 1 in even games and seat 2 in odd ones, so the
// first move favours neither side. A draw counts half a win.
// Usage: tournament [games per opponent, default 1000]
#include "game/board.h"
#include "game/computer_move.h"
#include "game/game_flow.h"
#include "game/lines.h"
#include "game/placement.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

using namespace trevonia;

namespace {

// A BoardView that draws and plays nothing. It only remembers which timers are on, for run_timers
// to poll, and sets over when Lost is called, which ends play's turn loop.
class QuietView : public BoardView {
public:
    void redraw() override {}
    void layout_pass() override {}
    void set_cells_enabled(bool) override {}
    void set_timer(GameTimer t, bool on) override { timers[t] = on; }
    bool timer_running(GameTimer t) const override
    {
        // A timer that was never set reads as stopped.
        const auto it = timers.find(t);
        return it != timers.end() && it->second;
    }
    int cell_left(int) const override { return 0; }
    void set_cell_left(int, int) override {}
    void shrink_cell(int) override {}
    void arrange_for_players(int) override {}
    void set_chat_controls_visible(bool) override {}
    void set_skip_turn_enabled(bool) override {}
    void set_send_enabled(bool) override {}
    void play_sound(const QString&) override {}
    void turn_came() override {}
    void Lost() override { over = true; }
    void warn(const QString&, const QString&) override {}

    std::map<GameTimer, bool> timers;
    bool over = false;
};

// A GameStore whose saves report success and whose reads change nothing, so games run without
// touching files.
class NoStore : public GameStore {
public:
    bool Save_Game(Game&) override { return true; }
    void Read_Game(Game&) override {}
    bool Load_Session_Info(Game&) override { return true; }
    const QString& last_error() const override { return none_; }
    const QString& program_folder() const override { return none_; }

private:
    QString none_;
};

using Mover = std::function<std::optional<ComputerMove>(const Game&, RandomSource&)>;

// Keeps only the free moves that pass passes_move_check, so both opponents choose only from moves
// that pass the move check.
std::vector<ComputerMove> checked_moves(const Game& g)
{
    std::vector<ComputerMove> moves;
    for (const ComputerMove& m : free_moves(g))
        if (passes_move_check(g, m)) moves.push_back(m);
    return moves;
}

std::optional<ComputerMove> random_mover(const Game& g, RandomSource& random)
{
    const std::vector<ComputerMove> moves = checked_moves(g);
    if (moves.empty()) return std::nullopt;
    // next() scaled by the move count gives an index, and the min keeps it in range should the
    // product reach the count. With 5 moves and a draw of 0.43, the index is 2.
    return moves[std::min(moves.size() - 1, std::size_t(random.next() * moves.size()))];
}

// The move that bursts most of its own colour at once; a random one among equals.
std::optional<ComputerMove> greedy_mover(const Game& g, RandomSource& random)
{
    const std::vector<ComputerMove> moves = checked_moves(g);
    std::vector<ComputerMove> best;
    int bestUnits = -1;
    for (const ComputerMove& m : moves) {
        // Plays the move on a copy of the board, using the current player's number as the colour,
        // and scores it by what mark_lines reports for that colour.
        BoardGrid after = g.Board;
        after(m.toX, m.toY) = g.CurrentPlayer;
        after(m.fromX, m.fromY) = Empty;
        const int units = mark_lines(after, g.CurrentPlayer);
        // A strictly better count clears the ties collected so far. bestUnits starts at -1, so the
        // first move always enters. Counts of 0, 2, 2 leave the last two moves.
        if (units > bestUnits) best.clear();
        if (units >= bestUnits) {
            bestUnits = units;
            best.push_back(m);
        }
    }
    if (best.empty()) return std::nullopt;
    return best[std::min(best.size() - 1, std::size_t(random.next() * best.size()))];
}

void run_timers(GameFlow& flow, const QuietView& view)
{
    // Fires one pending timer handler per pass, in the order walk, burst, pacing, until no timer
    // runs. The guard ends a cycle that keeps rearming.
    for (int guard = 0; guard < 10000; ++guard) {
        if (view.timer_running(GameTimer::Walk))
            flow.Timer2_Timer();
        else if (view.timer_running(GameTimer::Burst))
            flow.Timer3_Timer();
        else if (view.timer_running(GameTimer::BurstPacer))
            flow.burst_pass();
        else
            return;
    }
}

// 1 when the computer wins, 0 for a draw, -1 when it loses.
int play(unsigned seed, const Mover& opponent)
{
    Game g;
    QuietView view;
    NoStore store;
    NetworkLink net;
    SeededRandom board(seed);
    // Move choices draw from their own generator, seeded from the same seed, so placing balloons
    // and choosing moves do not share one sequence.
    SeededRandom choices(seed ^ 0x9e3779b9u);
    GameFlow flow(g, view, store, board, net);

    // Odd seeds put the computer in seat 2 and even seeds in seat 1.
    const int computerSeat = seed % 2 ? 2 : 1;
    g.GameType = 2;
    g.CurrentPlayer = g.LastPlayer = 1;
    clear_board(g.Board);
    place_balloon(g, board, Red, true);
    place_balloon(g, board, Blue, true);

    // Play lasts at most 1000 turns; Lost setting over stops the loop earlier.
    for (int turn = 0; turn < 1000 && !view.over; ++turn) {
        const std::optional<ComputerMove> m =
            g.CurrentPlayer == computerSeat ? choose_computer_move(g, choices) : opponent(g, choices);
        if (m) {
            flow.Image1_Click(cell_index(m->fromX, m->fromY));
            flow.Image1_Click(cell_index(m->toX, m->toY));
        }
        // When there is no move, or the move did not start the walk, the turn is skipped so play
        // moves on.
        if (!view.timer_running(GameTimer::Walk)) flow.Command1_Click();
        // Runs the walk, burst and pacing to rest before the next player chooses.
        run_timers(flow, view);
    }
    const int mine = computerSeat == 1 ? g.Score1 : g.Score2;
    const int theirs = computerSeat == 1 ? g.Score2 : g.Score1;
    return mine > theirs ? 1 : mine < theirs ? -1 : 0;
}

double rate(const char* name, int games, const Mover& opponent)
{
    int won = 0, drawn = 0, lost = 0;
    for (int i = 0; i < games; ++i) {
        const int r = play(unsigned(i), opponent);
        (r > 0 ? won : r < 0 ? lost : drawn)++;
    }
    std::printf("%s: %d won, %d drawn, %d lost of %d\n", name, won, drawn, lost, games);
    // A percentage with draws counted at half: 600 won and 100 drawn of 1000 gives 65.0. Zero
    // games give 0 rather than a division by zero.
    return games ? 100.0 * (won + 0.5 * drawn) / games : 0.0;
}

} // namespace

int main(int argc, char** argv)
{
    // atoi turns a non-numeric argument into 0, which plays no games and prints 0.0 %.
    const int games = argc > 1 ? std::atoi(argv[1]) : 1000;
    const double vsRandom = rate("random mover", games, random_mover);
    const double vsGreedy = rate("greedy mover", games, greedy_mover);
    std::printf("vs random: %.1f %%\n", vsRandom);
    std::printf("vs greedy: %.1f %%\n", vsGreedy);
    return 0;
}
