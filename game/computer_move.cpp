#include "game/computer_move.h"

#include "game/board.h"
#include "game/lines.h"
#include "game/new_balloons.h"
#include "game/walker.h"

#include <algorithm>

namespace trevonia {

namespace {

struct Cell {
    int x, y;
};

constexpr Cell Directions[4] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}};

// What each thing on the board is worth to the computer, found by playing it against simple movers
// (make tournament). A line burst now is sure; a line the opponent could burst next turn weighs less, as
// the new balloons may fill its gap first; building long lines pays, since they score more per balloon.
// Only the end of the game outweighs them all.
constexpr int LineUnitValue = 1000;
constexpr int OpenThreatValue = 400; // per unit an opponent can burst with its next move
constexpr int OwnThreatValue = 300;  // per free cell (two at most) that completes one of our lines next turn
// A window of four holding k balloons of one colour and free cells: ours built, the opponents' feared,
// since the new balloons fill such gaps by chance too.
constexpr int OwnBuild[4] = {0, 1, 8, 30};
constexpr int OppBuild[4] = {0, 1, 15, 150};
// Our windows of five with three or four balloons: a line of five is worth two of four.
constexpr int LongBuild[6] = {0, 0, 0, 100, 800, 0};
constexpr int RoomValue = 3;     // per free cell our balloons can still reach
constexpr int NoMoveValue = 400; // our balloons locked in: next turn is lost
// Near the end a lead wants the board to fill and a deficit wants room: per point of lead (doubled, a
// draw counting as half a point behind) and per free cell short of the horizon.
constexpr int LeadValue = 1500;
constexpr int EndHorizon = 10;
constexpr int GameOverValue = 1000000; // the game ends with this move: won or lost
// Where the new balloons fall decides much: the value after a move is its average over this many of their
// placements, or over all of them where there are fewer.
constexpr int PlacementSamples = 30;

// Regions of orthogonally joined free cells; 0 on every other cell.
struct Regions {
    Grid<int> id{};
    int size[CellCount + 1] = {};
    int count = 0;
};

Regions free_regions(const BoardGrid& b)
{
    Regions r;
    Cell queue[CellCount];
    for (int y = 1; y <= BoardRows; ++y)
        for (int x = 1; x <= BoardColumns; ++x) {
            if (b(x, y) != Empty || r.id(x, y) != 0) continue;
            const int id = ++r.count;
            int head = 0, tail = 0;
            queue[tail++] = {x, y};
            r.id(x, y) = id;
            while (head < tail) {
                const Cell c = queue[head++];
                for (const Cell d : Directions) {
                    const int nx = c.x + d.x, ny = c.y + d.y;
                    if (b(nx, ny) != Empty || r.id(nx, ny) != 0) continue;
                    r.id(nx, ny) = id;
                    queue[tail++] = {nx, ny};
                }
            }
            r.size[id] = tail;
        }
    return r;
}

// The regions next to a cell, as bits; 30 cells make at most 15 regions.
unsigned touching(const Regions& r, int x, int y)
{
    unsigned bits = 0;
    for (const Cell d : Directions)
        if (const int id = r.id(x + d.x, y + d.y)) bits |= 1u << id;
    return bits;
}

bool in_window(const LineWindow& w, int x, int y)
{
    return std::any_of(w.cells.begin(), w.cells.end(), [&](auto c) { return c.first == x && c.second == y; });
}

// Balloons of a colour that touch a region, less those inside the window: a balloon of the window
// itself cannot complete it.
bool reachable_from_outside(const BoardGrid& b, const Regions& r, const LineWindow& w, int colour, int region)
{
    for (int y = 1; y <= BoardRows; ++y)
        for (int x = 1; x <= BoardColumns; ++x)
            if (b(x, y) == colour && (touching(r, x, y) >> region & 1u) && !in_window(w, x, y)) return true;
    return false;
}

int board_value(const BoardGrid& after, int me, int players)
{
    const Regions r = free_regions(after);
    int value = 0;

    // Per colour and free cell: the units one balloon brought there would burst.
    int completes[4][CellCount] = {};
    int ownThreatCells = 0;
    for (const LineWindow& w : line_windows()) {
        int count[4] = {0, 0, 0, 0};
        int freeCells = 0;
        Cell gap{0, 0};
        for (auto [x, y] : w.cells) {
            const int code = after(x, y);
            if (code == Empty) {
                ++freeCells;
                gap = {x, y};
            } else if (code >= 1 && code <= 3) {
                ++count[code];
            }
        }
        for (int c = 1; c <= players; ++c) {
            if (count[c] + freeCells != int(w.cells.size())) continue;
            if (w.units == 1) value += c == me ? OwnBuild[count[c]] : -OppBuild[count[c]];
            if (w.units == 2 && c == me) value += LongBuild[count[c]];
            if (freeCells == 1 && reachable_from_outside(after, r, w, c, r.id(gap.x, gap.y)))
                completes[c][cell_index(gap.x, gap.y)] += w.units;
        }
    }
    for (int c = 1; c <= players; ++c) {
        const int* best = std::max_element(completes[c], completes[c] + CellCount);
        if (c != me) value -= OpenThreatValue * *best;
    }
    for (int i = 0; i < CellCount; ++i)
        ownThreatCells += completes[me][i] > 0;
    value += OwnThreatValue * std::min(ownThreatCells, 2);

    // Room: the free cells our balloons can still get to.
    unsigned reach = 0;
    for (int y = 1; y <= BoardRows; ++y)
        for (int x = 1; x <= BoardColumns; ++x)
            if (after(x, y) == me) reach |= touching(r, x, y);
    int room = 0;
    for (int id = 1; id <= r.count; ++id)
        if (reach >> id & 1u) room += r.size[id];
    value += RoomValue * room;
    if (room == 0) value -= NoMoveValue;
    return value;
}

} // namespace

std::vector<ComputerMove> free_moves(const Game& g)
{
    std::vector<ComputerMove> moves;
    const int me = g.CurrentPlayer;
    if (me < 1 || me > 3) return moves;
    const Regions r = free_regions(g.Board);
    for (int fy = 1; fy <= BoardRows; ++fy)
        for (int fx = 1; fx <= BoardColumns; ++fx) {
            if (g.Board(fx, fy) != me) continue;
            const unsigned reach = touching(r, fx, fy);
            if (!reach) continue;
            for (int ty = 1; ty <= BoardRows; ++ty)
                for (int tx = 1; tx <= BoardColumns; ++tx)
                    if (reach >> r.id(tx, ty) & 1u && r.id(tx, ty) != 0) moves.push_back({fx, fy, tx, ty});
        }
    return moves;
}

bool passes_move_check(const Game& g, const ComputerMove& m)
{
    Game scratch = g;
    scratch.SelX = scratch.WalkX = m.fromX;
    scratch.SelY = scratch.WalkY = m.fromY;
    scratch.DestX = m.toX;
    scratch.DestY = m.toY;
    scratch.MovingColour = g.Board(m.fromX, m.fromY);
    Clear_Mass(scratch);
    return check_walk(scratch) == Check::Accepted;
}

namespace {

// Bursts every line on the board; the units each colour gained go to gains.
bool burst_lines(BoardGrid& b, int (&gains)[4])
{
    bool any = false;
    for (int c = 1; c <= 3; ++c) {
        gains[c] = mark_lines(b, c);
        any = any || gains[c] > 0;
    }
    if (any)
        for (int y = 1; y <= BoardRows; ++y)
            for (int x = 1; x <= BoardColumns; ++x)
                if (b(x, y) == Bursting) b(x, y) = Empty;
    return any;
}

// Units gained less the units the opponents gained.
int net_units(const int (&gains)[4], int me, int players)
{
    int net = 0;
    for (int c = 1; c <= players; ++c)
        net += c == me ? gains[c] : -gains[c];
    return net;
}

int best_opponent(const int (&scores)[4], int me, int players)
{
    int best = 0;
    for (int c = 1; c <= players; ++c)
        if (c != me) best = std::max(best, scores[c]);
    return best;
}

// A board with nothing left to burst: the lead as the end nears, and what the board holds.
int settled_value(const BoardGrid& b, int me, int players, const int (&scores)[4], int freeCells)
{
    const int lead = scores[me] - best_opponent(scores, me, players);
    return LeadValue * (2 * lead - 1) * std::max(0, EndHorizon - freeCells) + board_value(b, me, players);
}

} // namespace

int computer_move_value(const Game& g, const ComputerMove& m)
{
    const int me = g.CurrentPlayer;
    const int players = std::max(2, players_of(g.GameType));
    BoardGrid after = g.Board;
    after(m.toX, m.toY) = me;
    after(m.fromX, m.fromY) = Empty;
    int gains[4], scores[4] = {0, g.Score1, g.Score2, g.Score3};
    const bool anyLine = burst_lines(after, gains);
    for (int c = 1; c <= 3; ++c)
        scores[c] += gains[c];
    const int value = LineUnitValue * net_units(gains, me, players);

    const int mine = scores[me];
    const int best = best_opponent(scores, me, players);
    // The turn change ends the game when the new balloons find too little room.
    const int freeCells = count_cells(after, Empty);
    const bool ends = players == 2 ? freeCells <= 2 : !anyLine && freeCells <= 3;
    if (ends) return value + (mine > best ? GameOverValue : mine < best ? -GameOverValue : 0);
    // Three players get no new balloons after a line.
    const std::vector<Placement> placements = players == 3 && anyLine
                                                  ? std::vector<Placement>{}
                                                  : new_balloon_placements(after, players, PlacementSamples);
    if (placements.empty()) return value + settled_value(after, me, players, scores, freeCells);

    // The new balloons complete lines of either colour, which burst with the next move, and block or
    // open others: the move is worth what it leaves on average over where they fall.
    long long sum = 0;
    for (const Placement& p : placements) {
        BoardGrid b = with_placement(after, p, players);
        int chance[4], placedScores[4];
        burst_lines(b, chance);
        for (int c = 0; c <= 3; ++c)
            placedScores[c] = scores[c] + chance[c];
        sum += LineUnitValue * net_units(chance, me, players) +
               settled_value(b, me, players, placedScores, count_cells(b, Empty) + players);
    }
    return value + int(sum / long(placements.size()));
}

std::optional<ComputerMove> choose_computer_move(const Game& g, RandomSource& random)
{
    std::vector<ComputerMove> moves = free_moves(g);
    std::vector<std::pair<int, ComputerMove>> ranked;
    ranked.reserve(moves.size());
    for (const ComputerMove& m : moves)
        ranked.push_back({computer_move_value(g, m), m});
    // Best first; the board order stays among equals so the random pick below is the only chance.
    std::stable_sort(ranked.begin(), ranked.end(), [](auto& a, auto& b) { return a.first > b.first; });
    while (!ranked.empty()) {
        std::size_t ties = 1;
        while (ties < ranked.size() && ranked[ties].first == ranked[0].first)
            ++ties;
        const std::size_t pick = ties > 1 ? std::min(ties - 1, std::size_t(random.next() * ties)) : 0;
        const ComputerMove m = ranked[pick].second;
        // The walker is what the player's move goes through; a move it refuses is never tried.
        if (passes_move_check(g, m)) return m;
        ranked.erase(ranked.begin() + long(pick));
    }
    return std::nullopt;
}

} // namespace trevonia
