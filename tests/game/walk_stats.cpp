// How long move animations take on random boards, against the shortest free path: the walker as it
// was (greedy, landing after WalkTickLimit ticks) and the leashed walk the game plays now.
// Usage: walk_stats [accepted moves, default 100000] [seed, default 1]
#include "game/walker.h"
#include "random_moves.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace trevonia;

namespace {

struct Stats {
    long moves = 0;
    long longer = 0; // more ticks than the shortest path
    long slow = 0;   // 5 s or more at 200 ms a tick
    long landed = 0; // still not there at WalkTickLimit
    long extra = 0;  // ticks beyond the shortest path, summed
    int worstExtra = 0;
    int worstTicks = 0;

    void add(int ticks, int shortest, bool arrived)
    {
        ++moves;
        longer += ticks > shortest;
        slow += ticks >= 25;
        landed += !arrived;
        extra += ticks - shortest;
        worstExtra = std::max(worstExtra, ticks - shortest);
        worstTicks = std::max(worstTicks, ticks);
    }
    void print(const char* name) const
    {
        std::printf("%s\n  moves %ld, worst ticks-shortest %d, worst ticks %d, mean ticks-shortest %.3f\n"
                    "  longer than shortest %.2f %%, 5 s or more %.3f %%, landed at the tick limit %.3f %%\n",
                    name, moves, worstExtra, worstTicks, double(extra) / moves, 100.0 * longer / moves,
                    100.0 * slow / moves, 100.0 * landed / moves);
    }
};

bool arrived(const Game& g)
{
    return g.WalkX == g.DestX && g.WalkY == g.DestY;
}

} // namespace

int main(int argc, char** argv)
{
    const long wanted = argc > 1 ? std::atol(argv[1]) : 100000;
    const unsigned seed = argc > 2 ? unsigned(std::atol(argv[2])) : 1;
    RandomMoves moves(seed);
    Stats old, leashed;
    long tried = 0, refusedWithPath = 0, acceptedWithoutPath = 0;
    while (leashed.moves < wanted) {
        const RandomMove m = moves.next();
        Game g;
        g.Board = m.board;
        g.SelX = g.WalkX = m.fromX;
        g.SelY = g.WalkY = m.fromY;
        g.DestX = m.toX;
        g.DestY = m.toY;
        g.MovingColour = g.Board(m.fromX, m.fromY);
        Clear_Mass(g);
        const Game start = g;
        const int shortest = shortest_walk(g);
        ++tried;
        const bool accepted = check_walk(g) == Check::Accepted;
        refusedWithPath += !accepted && shortest >= 0;
        acceptedWithoutPath += accepted && shortest < 0;
        if (!accepted) continue;

        Game a = start;
        int ticks = 0;
        while (!arrived(a) && ticks < WalkTickLimit) {
            walker_step(a, WalkChosenPenalty, false);
            ++ticks;
        }
        old.add(ticks, shortest, arrived(a));

        Game b = start;
        ticks = 0;
        while (!arrived(b) && ticks < WalkTickLimit) {
            walk_step(b, shortest + WalkSlack - ticks);
            ++ticks;
        }
        leashed.add(ticks, shortest, arrived(b));
    }
    std::printf(
        "seed %u: %ld moves tried, %ld accepted; the check refused %ld with a free path and accepted %ld "
        "without one\n",
        seed, tried, leashed.moves, refusedWithPath, acceptedWithoutPath);
    old.print("greedy walker (old)");
    leashed.print("leashed walk (now)");
    return 0;
}
