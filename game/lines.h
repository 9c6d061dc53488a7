#pragma once
// Lines of four, five and six balloons of one colour.
#include "game/game.h"

#include <QList>
#include <vector>

namespace trevonia {

struct LineWindow {
    std::vector<std::pair<int, int>> cells; // (column, row)
    int units;                              // 3 for six, 2 for five, 1 for four
};

// All 64 straight windows of four or more cells, in scan order: longer windows first.
const std::vector<LineWindow>& line_windows();

struct LinesFound {
    QList<int> sounds; // burst-sound colours in the order they play
    int units[4] = {0, 0, 0, 0};
};

// Marks the balloons of one colour's lines with -1 and gives the units they are worth. A balloon counts
// in the first line of the scan only. found[units] is set for each kind of line met (1 four, 2 five, 3 six).
int mark_lines(BoardGrid& board, int colour, bool* found = nullptr);

// Marks the balloons of every line with -1, adds the units to the scores and sets the found flags;
// NoLineThisTurn is cleared when anything was found.
LinesFound find_lines(Game& g);

} // namespace trevonia
