#pragma once
// The board array and its 30-digit text form.
#include "game/game.h"

namespace trevonia {

// Playable cells 0, frame cells 1.
void clear_board(BoardGrid& board);
// Each cell's code with a blank in front, row by row (60 characters for a normal board).
QString board_text(const BoardGrid& board);
// Reads the digits of a board text into the playable cells; a missing character, or one that is no cell
// code 0-3, reads 0.
void read_board_text(const QString& text, BoardGrid& board);
void copy_playable(const BoardGrid& from, BoardGrid& to);
int count_cells(const BoardGrid& board, int code);
bool has_balloons(const BoardGrid& board);

// Image1 index of a cell and back; indexes 30..33 are no cell.
inline int cell_index(int x, int y)
{
    return (y - 1) * BoardColumns + (x - 1);
}
bool cell_of_index(int index, int& x, int& y);

} // namespace trevonia
