/*
 * Finds lines of one colour on the six-by-five board. The 64 windows are built once, longest
 * first; mark_lines tests each against a colour and turns matching cells to Bursting, and
 * find_lines runs it for colours 1 to 3, adding the units to the scores.
 */
#include "game/lines.h"

namespace trevonia {

namespace {

std::vector<LineWindow> make_windows()
{
    std::vector<LineWindow> w;
    auto row = [&](int x0, int y, int len, int units) {
        LineWindow lw{{}, units};
        for (int i = 0; i < len; ++i)
            lw.cells.push_back({x0 + i, y});
        w.push_back(lw);
    };
    auto col = [&](int x, int y0, int len, int units) {
        LineWindow lw{{}, units};
        for (int i = 0; i < len; ++i)
            lw.cells.push_back({x, y0 + i});
        w.push_back(lw);
    };
    // A diagonal from (x0, y0) stepping dx, dy.
    auto diag = [&](int x0, int y0, int dx, int dy, int len, int units) {
        LineWindow lw{{}, units};
        for (int i = 0; i < len; ++i)
            lw.cells.push_back({x0 + i * dx, y0 + i * dy});
        w.push_back(lw);
    };

    // Rows of six, worth 3 units, come first so that a full row is marked before its five- and
    // four-cell windows are tried; once its cells read Bursting, those shorter windows no longer
    // match.
    for (int y = 1; y <= 5; ++y)
        row(1, y, 6, 3);
    for (int y = 1; y <= 5; ++y) {
        row(1, y, 5, 2);
        row(2, y, 5, 2);
    }
    for (int x = 1; x <= 6; ++x)
        col(x, 1, 5, 2);
    diag(1, 1, 1, 1, 5, 2);
    diag(2, 1, 1, 1, 5, 2);
    diag(1, 5, 1, -1, 5, 2);
    diag(2, 5, 1, -1, 5, 2);
    for (int y = 1; y <= 5; ++y) {
        row(1, y, 4, 1);
        row(2, y, 4, 1);
        row(3, y, 4, 1);
    }
    for (int x = 1; x <= 6; ++x) {
        col(x, 1, 4, 1);
        col(x, 2, 4, 1);
    }
    diag(1, 1, 1, 1, 4, 1);
    diag(2, 1, 1, 1, 4, 1);
    diag(2, 2, 1, 1, 4, 1);
    diag(3, 2, 1, 1, 4, 1);
    diag(1, 2, 1, 1, 4, 1);
    diag(3, 1, 1, 1, 4, 1);
    diag(1, 5, 1, -1, 4, 1);
    diag(2, 5, 1, -1, 4, 1);
    diag(2, 4, 1, -1, 4, 1);
    diag(3, 4, 1, -1, 4, 1);
    // These two walk the rising diagonals that end at (1,4) and (3,5) from their upper ends,
    // completing the six rising windows of four.
    diag(4, 1, -1, 1, 4, 1);
    diag(6, 2, -1, 1, 4, 1);
    return w;
}

} // namespace

const std::vector<LineWindow>& line_windows()
{
    static const std::vector<LineWindow> windows = make_windows();
    return windows;
}

int mark_lines(BoardGrid& board, int colour, bool* found)
{
    int units = 0;
    for (const LineWindow& w : line_windows()) {
        bool match = true;
        for (auto [x, y] : w.cells)
            if (board(x, y) != colour) {
                match = false;
                break;
            }
        if (!match) continue;
        units += w.units;
        for (auto [x, y] : w.cells)
            board(x, y) = Bursting;
        // found is indexed by units, 1 to 3, so it must hold at least four entries, as kinds in
        // find_lines does.
        if (found) found[w.units] = true;
    }
    return units;
}

LinesFound find_lines(Game& g)
{
    LinesFound found;
    g.SixFound = g.FiveFound = g.FourFound = false;
    int lastColour = 0; // kept across colours, so an earlier colour's sound repeats after later passes
    for (int c = 1; c <= 3; ++c) {
        bool kinds[4] = {false, false, false, false};
        // After the loop LineUnits keeps only the last colour's units; each colour's own count is
        // kept in found.units.
        g.LineUnits = mark_lines(g.Board, c, kinds);
        if (g.LineUnits > 0) lastColour = c;
        g.FourFound = g.FourFound || kinds[1];
        g.FiveFound = g.FiveFound || kinds[2];
        g.SixFound = g.SixFound || kinds[3];
        if (lastColour >= 1 && lastColour <= 3) found.sounds.append(lastColour);
        found.units[c] = g.LineUnits;
        // In a multi-player game colour c scores for player c; otherwise every colour's units go
        // to Score1.
        if (is_multi_player(g.GameType)) {
            (c == 1 ? g.Score1 : c == 2 ? g.Score2 : g.Score3) += g.LineUnits;
        } else {
            g.Score1 += g.LineUnits;
        }
    }
    if (g.SixFound || g.FiveFound || g.FourFound) g.NoLineThisTurn = false;
    return found;
}

} // namespace trevonia
