/*
 * Keeps the board grid: a frame of code 1 on columns 0 and 7 and rows 0 and 6 around the playable
 * cells, which are written to and read from text, copied, counted and mapped to and from a flat
 * cell index. Every loop but the one in clear_board walks only the playable cells, so the frame
 * stays as clear_board set it.
 */
#include "game/board.h"

namespace trevonia {

void clear_board(BoardGrid& board)
{
    for (int x = 0; x <= 7; ++x)
        for (int y = 0; y <= 6; ++y)
            board(x, y) = (x == 0 || x == 7 || y == 0 || y == 6) ? 1 : Empty;
}

QString board_text(const BoardGrid& board)
{
    QString text;
    for (int y = 1; y <= BoardRows; ++y)
        for (int x = 1; x <= BoardColumns; ++x) {
            const int code = board(x, y);
            // A non-negative code gets a leading blank so every cell takes two characters, e.g. 3
            // gives " 3"; a negative code puts its sign where the blank would be.
            text += code >= 0 ? QStringLiteral(" %1").arg(code) : QString::number(code);
        }
    return text;
}

void read_board_text(const QString& text, BoardGrid& board)
{
    for (int y = 1; y <= BoardRows; ++y)
        for (int x = 1; x <= BoardColumns; ++x) {
            // Reads one character per cell, row by row, the same order as cell_index: with
            // BoardColumns at 6, cell (2,3) reads character 13.
            const int i = (y - 1) * BoardColumns + (x - 1);
            // Text that is too short is padded with blanks, and a blank reads Empty.
            const QChar c = i < text.size() ? text.at(i) : QChar(' ');
            // Only the codes of a cell: a stray digit must not become a balloon nobody can see.
            board(x, y) = (c >= u'0' && c <= u'3') ? c.digitValue() : Empty;
        }
}

void copy_playable(const BoardGrid& from, BoardGrid& to)
{
    for (int y = 1; y <= BoardRows; ++y)
        for (int x = 1; x <= BoardColumns; ++x)
            to(x, y) = from(x, y);
}

int count_cells(const BoardGrid& board, int code)
{
    int n = 0;
    for (int y = 1; y <= BoardRows; ++y)
        for (int x = 1; x <= BoardColumns; ++x)
            n += board(x, y) == code;
    return n;
}

bool has_balloons(const BoardGrid& board)
{
    // True as soon as any playable cell holds something other than Empty.
    return count_cells(board, Empty) < CellCount;
}

bool cell_of_index(int index, int& x, int& y)
{
    // Out of range, x and y are left untouched; with 6 columns, index 7 gives x 2, y 2.
    if (index < 0 || index >= CellCount) return false;
    x = index % BoardColumns + 1;
    y = index / BoardColumns + 1;
    return true;
}

} // namespace trevonia
