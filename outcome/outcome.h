#pragma once
// Who won: the result window, its rows and the rated award, decided from the final scores.
#include <QList>
#include <QString>

namespace trevonia {

enum class ResultKind { None = 0, Defeat = 6, Victory = 7, Finished = 8, Draw = 9 };

struct ResultRow {
    QString name;
    int score = 0;
    bool operator==(const ResultRow&) const = default;
};

struct Outcome {
    ResultKind window = ResultKind::None;
    int shownScore = 0;    // defeat and victory windows
    QList<ResultRow> rows; // game-finished and draw windows, two or three
    bool banner = false;   // the records banner of the victory window
    QString award;         // three digits for the site account, or empty
    bool operator==(const Outcome&) const = default;
};

struct FinalScores {
    int s1 = 0, s2 = 0, s3 = 0;
    QString name1, name2, name3;
};

// Types 1, 4, 7: the records place (0 for none) decides.
Outcome one_player_outcome(int gameType, int s1, int recordPlace);
// Types 2 and 3 on one computer.
Outcome local_outcome(int gameType, const FinalScores& f);
// Types 5, 6, 8, 9 seen from the local seat.
Outcome network_outcome(int gameType, int mySeat, const FinalScores& f);

} // namespace trevonia
