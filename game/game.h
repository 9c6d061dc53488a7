#pragma once
// The shared state of one game, under the names every part of the game uses.
#include "game/game_types.h"

#include <QString>
#include <array>

namespace trevonia {

// Columns 0..7, rows 0..6; the playable cells are 1..6 x 1..5, the ring around them is a frame of 1s.
template <typename T> struct Grid {
    std::array<std::array<T, 7>, 8> cells{};
    T& operator()(int x, int y) { return cells[x][y]; }
    const T& operator()(int x, int y) const { return cells[x][y]; }
    bool operator==(const Grid&) const = default;
};
using BoardGrid = Grid<int>;

constexpr int BoardColumns = 6;
constexpr int BoardRows = 5;
constexpr int CellCount = BoardColumns * BoardRows;

// Cell codes.
constexpr int Empty = 0;
constexpr int Red = 1;
constexpr int Blue = 2;
constexpr int Green = 3;
constexpr int Bursting = -1;

// The groups of game types the rules speak of, from the table of per-type facts.
inline int players_of(int gameType)
{
    return game_type(gameType).players;
}
inline bool is_multi_player(int gameType)
{
    return players_of(gameType) > 1;
}
inline bool is_one_player(int gameType)
{
    return players_of(gameType) == 1;
}
inline bool is_local(int gameType)
{
    return is_game_type(gameType) && !game_type(gameType).network;
}
inline bool is_network_one_player(int gameType)
{
    return game_type(gameType).network && is_one_player(gameType);
}
inline bool is_network_multi_player(int gameType)
{
    return game_type(gameType).network_multi_player();
}
inline bool is_rated(int gameType)
{
    return game_type(gameType).rated;
}

struct Game {
    int GameType = 1;
    int CurrentPlayer = 1;
    int LastPlayer = 1;
    int MySeat = 1;
    int GameState = 0;
    int Seated1 = 0, Seated2 = 0, Seated3 = 0;
    int FeePaid1 = 0, FeePaid2 = 0, FeePaid3 = 0;

    BoardGrid Board{};
    BoardGrid TurnBoard{};
    BoardGrid ReplayBoard{};
    QString BoardText;
    QString TurnBoardText;

    std::array<int, 4> NextBalloons{}; // 1..3
    int SavedNext1 = 0, SavedNext2 = 0, SavedNext3 = 0;

    int SelX = 1, SelY = 1, DestX = 1, DestY = 1;
    int WalkX = 1, WalkY = 1;
    int MoveFromX = 1, MoveFromY = 1, MoveToX = 1, MoveToY = 1;

    Grid<int> DistanceMap{};
    Grid<int> PenaltyRight{}, PenaltyLeft{}, PenaltyUp{}, PenaltyDown{};
    int ScoreRight = 0, ScoreLeft = 0, ScoreUp = 0, ScoreDown = 0;

    int Score1 = 0, Score2 = 0, Score3 = 0;
    QString PlayerName1 = " ", PlayerName2 = " ", PlayerName3 = " ";
    QString InviteAddress2 = " ", InviteAddress3 = " ";
    QString GameCode;
    QString ChatKey;
    QString ChatPageUrl;
    QString ChatPageStamp = QStringLiteral("Unknow");

    // The signed-in player.
    QString PlayerName;
    QString PlayerCode;

    bool NoLineThisTurn = true;
    bool TurnDone = false;
    int LineUnits = 0;

    // The signed-in player's nine saved slots, indexed by game type 1..9.
    std::array<QString, 10> SaveSlots{};
    QString SavedDate;
    QString SavedTime;

    // Main window variables of the turn cycle.
    bool Selected = false;
    int MovingColour = 0;
    int ShakeStep = 20;
    int RandX = 0, RandY = 0;
    int EmptyCount = 0;
    bool SixFound = false, FiveFound = false, FourFound = false;
};

} // namespace trevonia
