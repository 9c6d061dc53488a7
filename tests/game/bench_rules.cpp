// One move check plus one line scan on a busy board: the work of a click. One decision of the computer.
// The server's reading of an upload's state text, and its check against the one before it, over the turns
// of a whole game.
#include "../support/played_game.h"
#include "game/board.h"
#include "game/computer_move.h"
#include "game/lines.h"
#include "game/turn_check.h"
#include "game/walker.h"

#include <benchmark/benchmark.h>

using namespace trevonia;

static Game busy_board()
{
    Game g;
    clear_board(g.Board);
    // A winding corridor through 20 balloons, no lines.
    const char* rows[] = {"R.GBGB", "G...RR", "BRG.GB", "GB..RG", "RG.B.."};
    for (int y = 1; y <= 5; ++y)
        for (int x = 1; x <= 6; ++x) {
            const char c = rows[y - 1][x - 1];
            g.Board(x, y) = c == 'R' ? 1 : c == 'B' ? 2 : c == 'G' ? 3 : 0;
        }
    g.SelX = 1;
    g.SelY = 1;
    g.DestX = 6;
    g.DestY = 5;
    g.MovingColour = 1;
    return g;
}

static void BM_MoveCheckAndLineScan(benchmark::State& state)
{
    const Game start = busy_board();
    for (auto _ : state) {
        Game g = start;
        g.WalkX = g.SelX;
        g.WalkY = g.SelY;
        Clear_Mass(g);
        benchmark::DoNotOptimize(check_walk(g));
        benchmark::DoNotOptimize(find_lines(g));
    }
}
BENCHMARK(BM_MoveCheckAndLineScan);

// Half the board taken, every balloon of the mover free to go almost anywhere: the most moves to weigh.
static void BM_ComputerMove(benchmark::State& state)
{
    Game g;
    g.GameType = state.range(0);
    clear_board(g.Board);
    const char* rows[] = {"R.B.G.", ".R..B.", "..R..G", ".B..R.", "R..G.R"};
    for (int y = 1; y <= 5; ++y)
        for (int x = 1; x <= 6; ++x) {
            const char c = rows[y - 1][x - 1];
            g.Board(x, y) = c == 'R' ? 1 : c == 'B' ? 2 : c == 'G' ? 3 : 0;
        }
    g.CurrentPlayer = 1;
    SeededRandom random(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(choose_computer_move(g, random));
    state.counters["moves"] = double(free_moves(g).size());
}
BENCHMARK(BM_ComputerMove)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

static void BM_CheckUpload(benchmark::State& state)
{
    const PlayedGame game = play_network_game(int(state.range(0)), QStringLiteral("ABCD1234"), 1);
    std::vector<Slot> states;
    for (const QString& text : game.uploads)
        states.push_back(*parse_state_text(text));
    size_t i = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(check_upload(states[i - 1], states[i]));
        i = i + 1 < states.size() ? i + 1 : 1;
    }
}
BENCHMARK(BM_CheckUpload)->Arg(7)->Arg(8)->Arg(9);

static void BM_ParseStateText(benchmark::State& state)
{
    const PlayedGame game = play_network_game(8, QStringLiteral("ABCD1234"), 1);
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(parse_state_text(game.uploads[i]));
        i = i + 1 < game.uploads.size() ? i + 1 : 0;
    }
}
BENCHMARK(BM_ParseStateText);

BENCHMARK_MAIN();
