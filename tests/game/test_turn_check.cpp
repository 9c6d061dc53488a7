// The check of an uploaded state against the game's previous upload: whole honest games of every network
// type follow from start to end, and a table of turns, legal and forged, small enough to see why.
#include "../support/played_game.h"
#include "game/turn_check.h"

#include <QTest>

using namespace trevonia;

// Registers Slot with Qt's meta-type system so that turns_data can declare Slot columns and turns
// can fetch them with QFETCH.
Q_DECLARE_METATYPE(trevonia::Slot)

namespace {

// Parses the rows with board_from, prints the result with board_text and strips the spaces. This
// gives the text form that slot writes into BoardText and TurnBoardText.
QString digits(const QStringList& rows)
{
    return board_text(board_from(rows)).remove(u' ');
}

// A state after one turn, written in the terms of the table below. The defaults describe seat 1
// having just moved in a type-5 game with seat 2 to move, a move of (1,1) to (1,1), state 1, no
// scores and previews 1, 2, 3.
struct Turn {
    int type = 5;
    QStringList board;     // after the move and its bursts
    QStringList turnBoard; // with the new balloons
    int last = 1, current = 2;
    std::array<int, 3> scores{0, 0, 0};
    std::array<int, 4> move{1, 1, 1, 1};
    int state = 1;
    std::array<int, 3> next{1, 2, 3};
};

// Copies a Turn into a Slot. The date, time, names and codes are fixed, so two fixtures differ
// only in the fields a row sets, and the turn check has nothing else to react to.
Slot slot(const Turn& t)
{
    Slot s;
    s.GameType = t.type;
    s.GameState = t.state;
    s.LastPlayer = t.last;
    s.CurrentPlayer = t.current;
    s.SavedNext1 = t.next[0];
    s.SavedNext2 = t.next[1];
    s.SavedNext3 = t.next[2];
    s.MoveFromX = t.move[0];
    s.MoveFromY = t.move[1];
    s.MoveToX = t.move[2];
    s.MoveToY = t.move[3];
    s.BoardText = digits(t.board);
    // An empty turnBoard means that no new balloons came, so the turn board repeats the board. The
    // start and end fixtures rely on this.
    s.TurnBoardText = digits(t.turnBoard.isEmpty() ? t.board : t.turnBoard);
    s.SavedDate = QStringLiteral("13.12.2026");
    s.SavedTime = QStringLiteral("10:20:30");
    s.Seated1 = s.Seated2 = 1;
    // The third seat is taken only when players_of reports three players for the type.
    s.Seated3 = players_of(t.type) == 3 ? 1 : 0;
    s.Score1 = t.scores[0];
    s.Score2 = t.scores[1];
    s.Score3 = t.scores[2];
    s.PlayerName1 = QStringLiteral("Остап");
    s.GameCode = QStringLiteral("ABCD1234");
    s.ChatKey = QStringLiteral("K7Q2");
    return s;
}

// A board the seat to move (here seat `current`) starts its turn from.
Slot before(int type, const QStringList& board, int current, std::array<int, 3> scores = {0, 0, 0},
            std::array<int, 3> next = {1, 2, 3})
{
    Turn t;
    t.type = type;
    t.board = board;
    t.current = current;
    // The seat that moved last comes before `current` and wraps round. For example, with three
    // players and current 1 it is 3, and with current 2 it is 1. One-player types always give 1.
    t.last = players_of(type) == 1 ? 1 : current == 1 ? players_of(type) : current - 1;
    t.scores = scores;
    t.next = next;
    return slot(t);
}

// Red walled in by blue in the corner.
const QStringList Walled{"RB....", "B.....", "......", "......", "......"};
// Blue needs one more for a line of four.
const QStringList NearLine{"BBB..R", "......", "......", "......", ".....B"};
// Two free cells remain, at (3,5) and (5,5).
const QStringList NearlyFull{"RRBBRR", "BBRRBB", "RRBBRR", "BBRRBB", "RB.B.R"};
// Three free cells remain, at (3,5), (4,5) and (5,5). From here a one-player game may finish,
// which it may not from Walled.
const QStringList OneNearlyFull{"RRBBRR", "BBRRBB", "RRBBRR", "BBRRBB", "RB...R"};

} // namespace

class TurnCheckTest : public QObject {
    Q_OBJECT
private slots:
    // Six game types times three seeds gives eighteen whole games.
    void honest_games_follow_from_start_to_end_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<unsigned>("seed");
        for (int type : {4, 5, 6, 7, 8, 9})
            for (unsigned seed : {2u, 3u, 4u})
                QTest::addRow("type %d, seed %u", type, seed) << type << seed;
    }

    // Each upload is parsed and checked against the one before it, so the whole chain from the
    // first state to the last must hold.
    void honest_games_follow_from_start_to_end()
    {
        QFETCH(int, type);
        QFETCH(unsigned, seed);
        const PlayedGame game = play_network_game(type, QStringLiteral("ABCD1234"), seed);
        // The upload count is printed when the game is too short to show anything.
        QVERIFY2(game.uploads.size() > 8, qPrintable(QString::number(game.uploads.size())));
        // Lines burst on the way, so the scores were checked too. Three colours often fill the board
        // first: the table below has their lines.
        if (players_of(type) < 3) QVERIFY(game.score1 + game.score2 + game.score3 > 0);
        // Empty at first, so the first upload is checked with no previous state.
        std::optional<Slot> previous;
        for (const QString& text : game.uploads) {
            const std::optional<Slot> next = parse_state_text(text);
            QVERIFY2(next, qPrintable(text));
            const UploadCheck check = check_upload(previous, *next);
            QVERIFY2(check.follows, qPrintable(check.why + '\n' + text));
            // Only the first upload starts the game.
            QCOMPARE(check.start, !previous);
            // The upload just checked becomes the state that the next upload must follow.
            previous = next;
        }
        // The last state must be the finished one, which is 7 for one-player types and 8
        // otherwise, with the game's own score for seat 1.
        QCOMPARE(previous->GameState, players_of(type) == 1 ? 7 : 8);
        QCOMPARE(previous->Score1, game.score1);
    }

    // `first` drops the previous state, so a row can test a game's opening upload. `follows` is
    // the verdict the check must give.
    void turns_data()
    {
        QTest::addColumn<bool>("first");
        QTest::addColumn<Slot>("previous");
        QTest::addColumn<Slot>("next");
        QTest::addColumn<bool>("follows");

        // Seat 2 (blue) is to move in a type-5 game, with seat 1 on 4 points and seat 2 on 2.
        const Slot walled = before(5, Walled, 2, {4, 2, 0});
        // Blue moves from (2,1) to (6,5), and the turn board adds one red at (3,3) and one blue at
        // (4,3). Red is still walled in only by the blue at (1,2).
        Turn moved{5,
                   {"R.....", "B.....", "......", "......", ".....B"},
                   {"R.....", "B.....", "..RB..", "......", ".....B"}};
        moved.last = 2;
        moved.current = 1;
        moved.scores = {4, 2, 0};
        moved.move = {2, 1, 6, 5};
        QTest::newRow("a move on a free path") << false << walled << slot(moved) << true;
        {
            // The same state with only a later SavedTime, checked against an exact copy of itself,
            // is still accepted.
            Slot again = slot(moved);
            const Slot first = again;
            again.SavedTime = QStringLiteral("10:20:41");
            QTest::newRow("the same state sent again") << false << first << again << true;
        }
        {
            Turn t = moved;
            // Seat 2 gains a point although nothing burst.
            t.scores = {4, 3, 0};
            QTest::newRow("a point without a line") << false << walled << slot(t) << false;
            // Seat 1's score drops from 4 to 0 on seat 2's move.
            t.scores = {0, 2, 0};
            QTest::newRow("the other seat's score changed") << false << walled << slot(t) << false;
        }
        {
            Turn t = moved;
            // The new red lands on (1,2), which already holds blue.
            t.turnBoard = {"R.....", "R.....", "...B..", "......", ".....B"};
            QTest::newRow("a new balloon on a taken cell") << false << walled << slot(t) << false;
            // Both new balloons are blue instead of one of each colour.
            t.turnBoard = {"R.....", "B.....", "..BB..", "......", ".....B"};
            QTest::newRow("a new balloon of the wrong colour") << false << walled << slot(t) << false;
            // A third new balloon, a red at (5,3), is added to the usual pair.
            t.turnBoard = {"R.....", "B.....", "..RBR.", "......", ".....B"};
            QTest::newRow("a new balloon too many") << false << walled << slot(t) << false;
            t.turnBoard = moved.turnBoard;
            // Seat 2 moved and is still to move.
            t.current = 2;
            QTest::newRow("the mover keeps the turn in a game of two") << false << walled << slot(t) << false;
        }
        {
            // Seat 1 is to move, and red at (1,1) is boxed in by blue at (2,1) and (1,2), yet it
            // appears at (6,5).
            Turn t{5,
                   {".B....", "B.....", "......", "......", ".....R"},
                   {".B....", "B.....", "..RB..", "......", ".....R"}};
            t.last = 1;
            t.current = 2;
            t.scores = {4, 2, 0};
            t.move = {1, 1, 6, 5};
            QTest::newRow("a walled-in balloon leaps out")
                << false << before(5, Walled, 1, {4, 2, 0}) << slot(t) << false;
            // The move starts from (3,3), which is empty on the board before.
            t.move = {3, 3, 6, 5};
            t.board = {"R.....", "B.....", "......", "......", ".....R"};
            t.turnBoard = {"R.....", "B.....", "..RB..", "......", ".....R"};
            QTest::newRow("a balloon out of an empty cell")
                << false << before(5, {"R.....", "B.....", "......", "......", "......"}, 1, {4, 2, 0})
                << slot(t) << false;
            // A move from (1,1) to (1,1) and an unchanged board count as a skip. Only the two new
            // balloons differ, and this is accepted.
            t.move = {1, 1, 1, 1};
            t.board = Walled;
            t.turnBoard = {"RB....", "B.....", "..RB..", "......", "......"};
            QTest::newRow("a skipped turn") << false << before(5, Walled, 1, {4, 2, 0}) << slot(t) << true;
        }

        // Blue holds (1,1), (2,1) and (3,1), and seat 2 has 1 point.
        const Slot nearLine = before(5, NearLine, 2, {0, 1, 0});
        // Blue moves from (6,5) to (4,1), completing four in row 1. The four burst, leaving only
        // red at (6,1), and seat 2 goes from 1 to 2, which is one point for a line of four.
        Turn burst{5,
                   {".....R", "......", "......", "......", "......"},
                   {".....R", "..RB..", "......", "......", "......"}};
        burst.last = 2;
        burst.current = 1;
        burst.scores = {0, 2, 0};
        burst.move = {6, 5, 4, 1};
        QTest::newRow("a line bursts and scores") << false << nearLine << slot(burst) << true;
        {
            Turn t = burst;
            // Five points for the same line of four: a rise of 4 instead of 1.
            t.scores = {0, 5, 0};
            QTest::newRow("more points than the line") << false << nearLine << slot(t) << false;
            t.scores = {0, 2, 0};
            // The score rises, but the completed row of four is still on the board.
            t.board = {"BBBB.R", "......", "......", "......", "......"};
            t.turnBoard = {"BBBB.R", "..RB..", "......", "......", "......"};
            QTest::newRow("a line left standing") << false << nearLine << slot(t) << false;
        }
        {
            // In a three-player type, the burst takes every blue off the board. The only new
            // balloon is a blue at (3,3), and seat 2 keeps the turn.
            Turn t = burst;
            t.type = 6;
            t.board = {".....R", "......", "......", "......", "....G."};
            t.turnBoard = {".....R", "......", "..B...", "......", "....G."};
            t.current = 2;
            const Slot three = before(6, {"BBB..R", "......", "......", "......", "....GB"}, 2, {0, 1, 0});
            QTest::newRow("three players: a line keeps the turn, a lost colour comes back")
                << false << three << slot(t) << true;
            // The same turn, but with the turn passed on to seat 3 after the line.
            t.current = 3;
            QTest::newRow("three players: a line passes the turn") << false << three << slot(t) << false;
        }
        {
            // Red moves from (6,5) to (5,5) and nothing bursts. With no turn board given, the
            // state is 8 and the scores are unchanged.
            Turn end{5, {"RRBBRR", "BBRRBB", "RRBBRR", "BBRRBB", "RB.BR."}, {}};
            end.last = end.current = 1;
            end.scores = {7, 6, 0};
            end.move = {6, 5, 5, 5};
            end.state = 8;
            const Slot full = before(5, NearlyFull, 1, {7, 6, 0});
            QTest::newRow("the last move of a game of two") << false << full << slot(end) << true;
            // Seat 1's score jumps by 10 on a move that burst nothing.
            end.scores = {17, 6, 0};
            QTest::newRow("the last move with points from nowhere") << false << full << slot(end) << false;
        }
        {
            // A one-player type-4 game whose saved previews are 3, 3, 1.
            const Slot one =
                before(4, {"RGB...", "......", "......", "......", "......"}, 1, {3, 0, 0}, {3, 3, 1});
            // Red walks from (1,1) to (6,5), and three balloons arrive at (3,2), (4,2) and (5,3)
            // in the previewed colours. The new previews become 2, 1, 2.
            Turn t{4,
                   {".GB...", "......", "......", "......", ".....R"},
                   {".GB...", "..GG..", "....R.", "......", ".....R"}};
            t.last = t.current = 1;
            t.scores = {3, 0, 0};
            t.move = {1, 1, 6, 5};
            t.next = {2, 1, 2};
            QTest::newRow("one player: the previewed balloons arrive") << false << one << slot(t) << true;
            // The balloon at (4,2) is red instead of the previewed colour.
            t.turnBoard = {".GB...", "..GR..", "....R.", "......", ".....R"};
            QTest::newRow("one player: balloons not previewed") << false << one << slot(t) << false;
            t.turnBoard = {".GB...", "..GG..", "....R.", "......", ".....R"};
            // Ten points are added with no line.
            t.scores = {13, 0, 0};
            QTest::newRow("one player: extra points") << false << one << slot(t) << false;
        }
        {
            // A one-player type-7 game with three free cells and 37 points.
            const Slot last = before(7, OneNearlyFull, 1, {37, 0, 0});
            // The finished state has an empty board, state 7 and the score carried over unchanged.
            Turn finished{7, {"......", "......", "......", "......", "......"}, {}};
            finished.last = finished.current = 1;
            finished.state = 7;
            finished.scores = {37, 0, 0};
            QTest::newRow("one player: the finished game's score") << false << last << slot(finished) << true;
            // The same finish with a score that nothing on the board earned.
            finished.scores = {32000, 0, 0};
            QTest::newRow("one player: a finished game with a made-up score")
                << false << last << slot(finished) << false;
            // A finished game sent as the first upload, with no state before it.
            QTest::newRow("one player: a made-up finished game") << true << Slot{} << slot(finished) << false;
            finished.scores = {37, 0, 0};
            // A finish claimed from the Walled board, which still has many free cells.
            QTest::newRow("one player: finished with room left")
                << false << before(7, Walled, 1, {37, 0, 0}) << slot(finished) << false;
        }
        {
            // A start with one red at (2,3), one blue at (5,3) and no points.
            Turn start{5, {"......", "......", ".R..B.", "......", "......"}, {}};
            QTest::newRow("a game's first upload: a start") << true << Slot{} << slot(start) << true;
            start.scores = {0, 9, 0};
            QTest::newRow("a game's first upload with points") << true << Slot{} << slot(start) << false;
            // A start with three extra reds in row 1.
            Turn crowded{5, {"RRR...", "......", ".R..B.", "......", "......"}, {}};
            QTest::newRow("a game's first upload on a crowded board")
                << true << Slot{} << slot(crowded) << false;
        }
    }

    void turns()
    {
        QFETCH(bool, first);
        QFETCH(Slot, previous);
        QFETCH(Slot, next);
        QFETCH(bool, follows);
        // Each fixture is a state a client could send.
        QVERIFY(parse_state_text(build_state_text(next)));
        // With `first` set, the check gets no previous state, whatever the previous column holds.
        const std::optional<Slot> before = first ? std::nullopt : std::optional(previous);
        const UploadCheck check = check_upload(before, next);
        QVERIFY2(check.follows == follows, qPrintable(check.why));
        // The check gives a reason exactly when it rejects.
        QCOMPARE(check.why.isEmpty(), follows);
        // An untrusted game's upload: a start or a repeat counts as checked, no turn makes it trusted.
        const UploadCheck untrusted = check_untrusted_upload(before, next);
        QCOMPARE(untrusted.start, check.start);
        QCOMPARE(untrusted.repeated, check.repeated);
        // Without trust, only a start or a repeat passes. An honest turn such as "a move on a free
        // path" therefore passes check_upload but fails here.
        QCOMPARE(untrusted.follows, check.start || check.repeated);
    }
};

// Starts without a GUI application object, since these checks only parse and compare states.
QTEST_GUILESS_MAIN(TurnCheckTest)
#include "test_turn_check.moc"
