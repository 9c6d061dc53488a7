// One move check plus one line scan on a busy board: the work of a click.
#include "game/board.h"
#include "game/lines.h"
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

BENCHMARK_MAIN();
