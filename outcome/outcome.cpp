/*
 * Turns final scores into an Outcome: which result window opens, the score or rows it shows, the
 * records banner and the award text. One-player games go by records place alone, local games rank
 * all seats, and network games judge from the local seat. The ranked paths index players by seat
 * through players_of, and three-seat standings come from one shared order table.
 */
#include "outcome/outcome.h"

#include "game/game_types.h"

#include <array>

namespace trevonia {

namespace {

struct Player {
    int seat;
    int score;
    QString name;
};

// Slot 0 is a blank filler so that p[seat] reads seats 1 to 3 directly; the two-player paths never
// read slot 3.
std::array<Player, 4> players_of(const FinalScores& f)
{
    return {Player{0, 0, {}}, Player{1, f.s1, f.name1}, Player{2, f.s2, f.name2}, Player{3, f.s3, f.name3}};
}

ResultRow row(const QString& prefix, const Player& p)
{
    return {prefix + p.name, p.score};
}

// Standings of three: the first row of the table whose condition holds, as seat numbers.
std::array<int, 3> three_player_order(int s1, int s2, int s3)
{
    // Example: 5, 5, 3 fails the six strict rows and stops at the first tie row, giving seats 1,
    // 2, 3, and all three equal reach the last line, also 1, 2, 3. Equal lower scores keep seat
    // order, so 9, 4, 4 gives 1, 2, 3.
    if (s1 > s2 && s2 >= s3) return {1, 2, 3};
    if (s1 > s3 && s3 >= s2) return {1, 3, 2};
    if (s2 > s3 && s3 >= s1) return {2, 3, 1};
    if (s2 > s1 && s1 >= s3) return {2, 1, 3};
    if (s3 > s1 && s1 >= s2) return {3, 1, 2};
    if (s3 > s2 && s2 >= s1) return {3, 2, 1};
    if (s1 == s2 && s1 > s3) return {1, 2, 3};
    if (s1 == s3 && s1 > s2) return {1, 3, 2};
    if (s2 == s3 && s2 > s1) return {2, 3, 1};
    return {1, 2, 3};
}

} // namespace

Outcome one_player_outcome(int gameType, int s1, int recordPlace)
{
    Outcome o;
    o.shownScore = s1;
    // Any place in the records counts as a victory and lights the banner; no place is a defeat,
    // whatever the score.
    o.window = recordPlace > 0 ? ResultKind::Victory : ResultKind::Defeat;
    o.banner = recordPlace > 0;
    // The award is record_award's value for the place padded to three digits, 7 giving "007";
    // unrated types leave it empty.
    if (game_type(gameType).rated && recordPlace > 0)
        o.award = QStringLiteral("%1").arg(record_award(recordPlace), 3, 10, QChar('0'));
    return o;
}

Outcome local_outcome(int gameType, const FinalScores& f)
{
    const auto p = players_of(f);
    Outcome o;
    if (game_type(gameType).players == 2) {
        if (f.s1 == f.s2) {
            o.window = ResultKind::Draw;
            o.rows = {row({}, p[1]), row({}, p[2])};
        } else {
            const int first = f.s1 > f.s2 ? 1 : 2;
            o.window = ResultKind::Finished;
            o.rows = {row(QStringLiteral("1. "), p[first]), row(QStringLiteral("2. "), p[3 - first])};
        }
        return o;
    }
    const auto order = three_player_order(f.s1, f.s2, f.s3);
    const Player &a = p[order[0]], &b = p[order[1]], &c = p[order[2]];
    // A strict leader makes a finished game ranked 1, 2, 3 even when the lower two tie. Otherwise
    // the top two share first, and the third shares it only when all three are equal, so 6, 6, 2
    // gives "1. ", "1. ", "2. ".
    if (a.score > b.score) {
        o.window = ResultKind::Finished;
        o.rows = {row(QStringLiteral("1. "), a), row(QStringLiteral("2. "), b),
                  row(QStringLiteral("3. "), c)};
    } else {
        o.window = ResultKind::Draw;
        o.rows = {row(QStringLiteral("1. "), a), row(QStringLiteral("1. "), b),
                  row(b.score == c.score ? QStringLiteral("1. ") : QStringLiteral("2. "), c)};
    }
    return o;
}

Outcome network_outcome(int gameType, int mySeat, const FinalScores& f)
{
    const auto p = players_of(f);
    const GameTypeFacts& type = game_type(gameType);
    const bool rated = type.rated;
    const QString victoryAward = QStringLiteral("%1").arg(type.topAward, 3, 10, QChar('0'));
    Outcome o;
    // A seat out of range is pulled in, 0 becoming 1, and 4 becoming 3 for three players.
    const int seat = qBound(1, mySeat, type.players == 2 ? 2 : 3);
    o.shownScore = p[seat].score;

    if (type.players == 2) {
        const int other = 3 - seat;
        if (p[seat].score > p[other].score) {
            o.window = ResultKind::Victory;
            if (rated) o.award = victoryAward;
        } else if (p[seat].score < p[other].score) {
            o.window = ResultKind::Defeat;
        } else {
            o.window = ResultKind::Draw;
            o.rows = {row({}, p[seat]), row({}, p[other])};
            if (rated) o.award = QStringLiteral("005");
        }
        return o;
    }

    const int sm = p[seat].score;
    const int best = qMax(f.s1, qMax(f.s2, f.s3));
    int others_at_best = 0;
    // The local seat is left out of the count, so its own score never makes a tie.
    for (int k = 1; k <= 3; ++k)
        if (k != seat && p[k].score == best) ++others_at_best;

    if (sm == best && others_at_best == 0) {
        o.window = ResultKind::Victory;
        if (rated) o.award = victoryAward;
        return o;
    }
    if (sm == best) {
        // Draw: the local player first, then the rows of the tie table.
        std::array<int, 3> order;
        // Traced: seat 3 with 5, 2, 5 skips the first test and takes {3, 1, 2}; seat 2 tied only
        // with seat 3 falls to the last line, {2, 3, 1}.
        if (f.s1 == f.s2 && f.s2 >= f.s3 && (seat == 1 || seat == 2))
            order = seat == 1 ? std::array{1, 2, 3} : std::array{2, 1, 3};
        else if (f.s1 == f.s3 && f.s3 >= f.s2 && (seat == 1 || seat == 3))
            order = seat == 1 ? std::array{1, 3, 2} : std::array{3, 1, 2};
        else
            order = seat == 2 ? std::array{2, 3, 1} : std::array{3, 2, 1};
        o.window = ResultKind::Draw;
        o.rows = {row({}, p[order[0]]), row({}, p[order[1]]), row({}, p[order[2]])};
        if (rated) o.award = QStringLiteral("005");
        return o;
    }
    o.window = ResultKind::Finished;
    if (others_at_best == 2) {
        // Below two equal leaders: the leaders in seat order, the local seat last; the game goes on.
        QList<ResultRow> rows;
        for (int k = 1; k <= 3; ++k)
            if (k != seat) rows.append(row({}, p[k]));
        rows.append(row({}, p[seat]));
        o.rows = rows;
        return o;
    }
    const auto order = three_player_order(f.s1, f.s2, f.s3);
    o.rows = {row({}, p[order[0]]), row({}, p[order[1]]), row({}, p[order[2]])};
    return o;
}

} // namespace trevonia
