#include "game/turn_check.h"

#include "game/board.h"
#include "game/lines.h"
#include "game/walker.h"

#include <array>

namespace trevonia {

namespace {

using Colours = std::array<int, 4>; // balloons of each colour 1..3; [0] counts what is no colour

BoardGrid board_of(const QString& text)
{
    BoardGrid b{};
    clear_board(b);
    read_board_text(text, b);
    return b;
}

bool on_board(int x, int y)
{
    return x >= 1 && x <= BoardColumns && y >= 1 && y <= BoardRows;
}

UploadCheck refused(const QString& why)
{
    return {false, false, false, why};
}

// The same state sent again, as a client does after a failed upload: it was saved anew, and a network
// game's state names no seat.
bool same_state(const Slot& before, const Slot& again)
{
    Slot s = again;
    s.SavedDate = before.SavedDate;
    s.SavedTime = before.SavedTime;
    s.MySeat = before.MySeat;
    return s == before;
}

int next_seat(int players, int seat)
{
    return players == 2 ? 3 - seat : seat % 3 + 1;
}

// The board with the moved balloon, when the move is one the game would have accepted on `board`.
std::optional<BoardGrid> moved_board(const BoardGrid& board, const Slot& n, int mover)
{
    const int fx = n.MoveFromX, fy = n.MoveFromY, tx = n.MoveToX, ty = n.MoveToY;
    if (!on_board(fx, fy) || !on_board(tx, ty)) return std::nullopt;
    const int colour = board(fx, fy);
    if (colour == Empty || (mover > 0 && colour != mover) || board(tx, ty) != Empty) return std::nullopt;
    Game g;
    g.Board = board;
    g.SelX = g.WalkX = fx;
    g.SelY = g.WalkY = fy;
    g.DestX = tx;
    g.DestY = ty;
    g.MovingColour = colour;
    // The walk the player's computer ran before it let the balloon go.
    Clear_Mass(g);
    if (check_walk(g) != Check::Accepted) return std::nullopt;
    g.Board(fx, fy) = Empty;
    g.Board(tx, ty) = colour;
    return g.Board;
}

// What the rest of the turn makes of the board after the move (or, on a skipped turn, of the board as
// it was): empty when `n` is exactly that, otherwise what differs.
QString check_rest_of_turn(const Slot& p, const Slot& n, const BoardGrid& after)
{
    const int players = players_of(n.GameType);
    const int mover = players == 1 ? 1 : p.CurrentPlayer;
    Game g;
    g.GameType = n.GameType;
    g.Board = after;
    g.Score1 = p.Score1;
    g.Score2 = p.Score2;
    g.Score3 = p.Score3;
    find_lines(g);
    const bool burst = g.SixFound || g.FiveFound || g.FourFound;
    for (int x = 1; x <= BoardColumns; ++x)
        for (int y = 1; y <= BoardRows; ++y)
            if (g.Board(x, y) == Bursting) g.Board(x, y) = Empty;
    const BoardGrid moved = g.Board;
    if (moved != board_of(n.BoardText))
        return QStringLiteral("the board is not what the move and its bursts make");
    if (n.Score1 != g.Score1 || n.Score2 != g.Score2 || n.Score3 != g.Score3)
        return QStringLiteral("the scores %1 %2 %3 are not the %4 %5 %6 the move makes")
            .arg(n.Score1)
            .arg(n.Score2)
            .arg(n.Score3)
            .arg(g.Score1)
            .arg(g.Score2)
            .arg(g.Score3);

    const BoardGrid turn = board_of(n.TurnBoardText);
    Colours added{};
    for (int x = 1; x <= BoardColumns; ++x)
        for (int y = 1; y <= BoardRows; ++y) {
            if (turn(x, y) == moved(x, y)) continue;
            if (moved(x, y) != Empty || turn(x, y) == Empty)
                return QStringLiteral("cell %1,%2 changed after the bursts").arg(x).arg(y);
            ++added[turn(x, y)];
        }

    // The new balloons due, and who moves next.
    Colours due{};
    const int empty = count_cells(moved, Empty);
    int next = mover;
    bool ends = false;
    if (players == 1) {
        if (!burst) {
            if (empty <= 3) return QStringLiteral("the game goes on with no room for the next balloons");
            for (int colour : {p.SavedNext1, p.SavedNext2, p.SavedNext3})
                ++due[colour >= 1 && colour <= 3 ? colour : 0];
        } else if (n.SavedNext1 != p.SavedNext1 || n.SavedNext2 != p.SavedNext2 ||
                   n.SavedNext3 != p.SavedNext3) {
            return QStringLiteral("the next balloons changed without being placed");
        }
        if (n.LastPlayer != 1 || n.CurrentPlayer != 1)
            return QStringLiteral("a one-player game changed seats");
    } else {
        // A line gives the mover another turn, except in a game of two.
        if (!(burst && players != 2)) {
            if ((players == 2 && empty >= 3) || (players == 3 && empty >= 4)) {
                for (int c = 1; c <= players; ++c)
                    ++due[c];
                next = next_seat(players, mover);
            } else {
                ends = true;
            }
        }
        if (!ends) {
            int free = empty - due[1] - due[2] - due[3];
            for (int c = 1; c <= players; ++c)
                if (count_cells(moved, c) + due[c] == 0 && free > 0) {
                    ++due[c];
                    --free;
                }
        }
        if (n.LastPlayer != mover) return QStringLiteral("the turn was not seat %1's").arg(mover);
    }
    if (added != due)
        return QStringLiteral("new balloons %1 %2 %3, due %4 %5 %6")
            .arg(added[1])
            .arg(added[2])
            .arg(added[3])
            .arg(due[1])
            .arg(due[2])
            .arg(due[3]);
    if (n.GameState != (ends ? 8 : 1)) return QStringLiteral("game state %1 after the turn").arg(n.GameState);
    if (n.CurrentPlayer != next)
        return QStringLiteral("seat %1 to move, not %2").arg(n.CurrentPlayer).arg(next);
    return {};
}

QString check_turn(const Slot& p, const Slot& n)
{
    const int players = players_of(n.GameType);
    const BoardGrid before = board_of(p.TurnBoardText);
    QString why;
    if (const std::optional<BoardGrid> after = moved_board(before, n, players == 1 ? 0 : p.CurrentPlayer)) {
        why = check_rest_of_turn(p, n, *after);
        if (why.isEmpty()) return {};
        why = QStringLiteral("move: ") + why;
    } else {
        why = QStringLiteral("move %1,%2 to %3,%4 not legal")
                  .arg(n.MoveFromX)
                  .arg(n.MoveFromY)
                  .arg(n.MoveToX)
                  .arg(n.MoveToY);
    }
    // A skipped turn keeps the last move's cells, whatever they are.
    const QString skipped = check_rest_of_turn(p, n, before);
    if (skipped.isEmpty()) return {};
    return why + QStringLiteral("; skipped: ") + skipped;
}

} // namespace

bool is_start_state(const Slot& s)
{
    if (s.Score1 != 0 || s.Score2 != 0 || s.Score3 != 0) return false;
    if (s.GameState == 7 || s.GameState == 8) return false;
    const BoardGrid board = board_of(s.TurnBoardText);
    if (board != board_of(s.BoardText)) return false;
    const int players = players_of(s.GameType);
    if (players == 1) return CellCount - count_cells(board, Empty) <= 3;
    // One balloon at most of each player's colour.
    for (int c = 1; c <= 3; ++c)
        if (count_cells(board, c) > (c <= players ? 1 : 0)) return false;
    return true;
}

UploadCheck check_untrusted_upload(const std::optional<Slot>& previous, const Slot& next)
{
    if (previous && same_state(*previous, next)) return {true, false, true, {}};
    if (is_start_state(next)) return {true, true, false, {}};
    return {};
}

UploadCheck check_upload(const std::optional<Slot>& previous, const Slot& next)
{
    if (UploadCheck quick = check_untrusted_upload(previous, next); quick.follows) return quick;
    if (!previous) return refused(QStringLiteral("the first upload is no start of a game"));
    const Slot& p = *previous;
    if (p.GameType != next.GameType) return refused(QStringLiteral("another game type"));
    const int players = players_of(next.GameType);
    if (players == 1 && next.GameState == 7) {
        // The last move made no line and left no room for the next balloons: the score stays.
        if (p.GameState != 1) return refused(QStringLiteral("a finished game that was not being played"));
        if (next.Score1 != p.Score1)
            return refused(QStringLiteral("reported %1 points after %2").arg(next.Score1).arg(p.Score1));
        if (count_cells(board_of(p.TurnBoardText), Empty) > 3)
            return refused(QStringLiteral("reported finished with room left on the board"));
        return {true, false, false, {}};
    }
    if (p.GameState != 0 && p.GameState != 1)
        return refused(QStringLiteral("a turn after state %1").arg(p.GameState));
    const QString why = check_turn(p, next);
    if (!why.isEmpty()) return refused(why);
    return {true, false, false, {}};
}

} // namespace trevonia
