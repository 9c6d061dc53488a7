#pragma once
// The end of a game: the outcome, records, the reset of the saved game, reports and awards.
#include "game/game.h"
#include "outcome/outcome.h"

namespace trevonia {

class NetworkLink;
class Records;
class SavedGames;

// What the end of a game asks of the windows.
class ResultsUi {
public:
    virtual ~ResultsUi() = default;
    // Hides the game window and opens the result window.
    virtual void open_result(const Outcome& outcome, int players) = 0;
    virtual void warn(const QString& line1, const QString& line2) = 0;
    // Back to the start window.
    virtual void change_user1() = 0;
};

struct EndOfGame {
    Game& g;
    SavedGames& store;
    Records& records;
    NetworkLink& net;
    ResultsUi& ui;

    void Lost();

private:
    void one_player_local(const FinalScores& f);
    void one_player_network(const FinalScores& f);
    void save();
};

// A finished game of types 1, 2, 3, 4, 7 becomes a fresh one of the same type.
void reset_finished_game(Game& g);
// The result window's button clears a finished two- or three-player network game.
void clear_network_game(Game& g, ResultKind window);

} // namespace trevonia
