// Starting a board and the turn change for one, two and three players, with a seeded generator.
#include "../support/flow_fixture.h"
#include "game/board.h"
#include "game/game_flow.h"
#include "game/lines.h"
#include "game/placement.h"
#include "game/state_text.h"
#include "players/saved_games.h"

#include <QTemporaryDir>
#include <QTest>

using namespace trevonia;

namespace {

// A full board without any line of four: colour runs never exceed two in any direction.
BoardGrid full_board_without_lines()
{
    BoardGrid b{};
    clear_board(b);
    for (int x = 1; x <= 6; ++x)
        for (int y = 1; y <= 5; ++y)
            b(x, y) = (x / 2 + y) % 3 + 1;
    return b;
}

} // namespace

// Drives GameFlow through a fixture's view, store and random source, checking when a game ends,
// how balloons are placed and whose turn comes next.
class TurnTest : public QObject {
    Q_OBJECT

    struct Fixture : FlowFixture {
        // Every test starts with seat 1 as the current player, the last player and the player's
        // own seat.
        explicit Fixture(int type) : FlowFixture(7)
        {
            g.GameType = type;
            g.PlayerName = QStringLiteral("Оксана");
            g.PlayerCode = QStringLiteral("ABCD1234");
            g.PlayerName1 = g.PlayerName;
            g.PlayerName2 = QStringLiteral("Тарас");
            g.PlayerName3 = QStringLiteral("Ірина");
            g.CurrentPlayer = g.LastPlayer = g.MySeat = 1;
        }
        // Empties the first cells row by row from (1, 1): ten empty cells clear row 1 and the
        // first four cells of row 2.
        void board_with_empty(int empty)
        {
            g.Board = full_board_without_lines();
            for (int i = 0; i < empty; ++i)
                g.Board(i % 6 + 1, i / 6 + 1) = Empty;
        }
    };

private slots:
    void empty_cells_decide_the_end_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("empty");
        QTest::addColumn<bool>("ends");
        QTest::addColumn<int>("emptyAfter");
        // One player places three balloons: four empty cells leave one, three leave none and end
        // the game, and a single empty cell is filled and ends the game too.
        QTest::newRow("one player, 4 empty") << 1 << 4 << false << 1;
        QTest::newRow("one player, 3 empty") << 1 << 3 << true << 0;
        QTest::newRow("one player, 1 empty") << 1 << 1 << true << 0;
        // Two players add two balloons and three players add three, but the game ends without
        // placing anything once the free cells are no more than that, so 2 or 3 cells stay empty.
        QTest::newRow("two players, 3 empty") << 2 << 3 << false << 1;
        QTest::newRow("two players, 2 empty") << 2 << 2 << true << 2;
        QTest::newRow("three players, 4 empty") << 3 << 4 << false << 1;
        QTest::newRow("three players, 3 empty") << 3 << 3 << true << 3;
    }

    void empty_cells_decide_the_end()
    {
        QFETCH(int, type);
        QFETCH(int, empty);
        QFETCH(bool, ends);
        QFETCH(int, emptyAfter);
        Fixture f(type);
        f.board_with_empty(empty);
        // The previews are red, blue and green in entries 1 to 3.
        f.g.NextBalloons = {0, 1, 2, 3};
        f.flow.next_game();
        QCOMPARE(f.view.lost, ends ? 1 : 0);
        QCOMPARE(count_cells(f.g.Board, Empty), emptyAfter);
        if (type == 2 && ends) {
            // The end of a two-player game is saved with state 8 before the result is shown.
            f.store.Load_Session_Info(f.g);
            // SaveSlots is indexed by the game type, here slot 2.
            QCOMPARE(slot_state(f.g.SaveSlots[2]), 8);
        }
    }

    void one_player_turn_places_the_previews()
    {
        Fixture f(1);
        f.board_with_empty(10);
        // All three previews are green, so exactly three more green cells appear.
        f.g.NextBalloons = {0, 3, 3, 3};
        const int greens = count_cells(f.g.Board, Green);
        f.flow.next_game();
        QCOMPARE(count_cells(f.g.Board, Green), greens + 3);
        QVERIFY(f.view.sounds.contains("ok.wav"));
        // Fresh previews are drawn for the next turn, each a colour from 1 to 3.
        for (int k = 1; k <= 3; ++k)
            QVERIFY(f.g.NextBalloons[k] >= 1 && f.g.NextBalloons[k] <= 3);
        // Saved after the turn: the slot holds the board with the new balloons.
        Game back;
        back.PlayerCode = f.g.PlayerCode;
        back.GameType = 1;
        // Reading back by the same player code and type gives the slot written after the turn,
        // whose turn board is the board with the new balloons.
        f.store.Read_Game(back);
        QCOMPARE(back.GameState, 1);
        QCOMPARE(board_text(back.TurnBoard), board_text(f.g.Board));
        QCOMPARE(back.NextBalloons, f.g.NextBalloons);
    }

    void a_burst_line_and_the_turn_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("player");
        QTest::addColumn<int>("added");
        QTest::addColumn<int>("nextPlayer");
        // In the one-player game a burst line places no balloons and keeps the previews.
        QTest::newRow("one player keeps everything") << 1 << 1 << 0 << 1;
        // With two players two balloons still arrive and the turn passes from 2 back to 1; with
        // three players none arrive and player 2 moves again.
        QTest::newRow("two players: balloons still come, turn passes") << 2 << 2 << 2 << 1;
        QTest::newRow("three players: nothing comes, same player again") << 3 << 2 << 0 << 2;
    }

    void a_burst_line_and_the_turn()
    {
        QFETCH(int, type);
        QFETCH(int, player);
        QFETCH(int, added);
        QFETCH(int, nextPlayer);
        Fixture f(type);
        f.board_with_empty(12);
        f.g.CurrentPlayer = player;
        f.g.NoLineThisTurn = false;
        f.g.NextBalloons = {0, 2, 1, 3};
        const auto before = f.g.NextBalloons;
        f.flow.next_game();
        QCOMPARE(count_cells(f.g.Board, Empty), 12 - added);
        QCOMPARE(f.g.CurrentPlayer, nextPlayer);
        QCOMPARE(f.view.sounds.contains("ok.wav"), added > 0);
        if (type == 1) QCOMPARE(f.g.NextBalloons, before);
        // The flag is reset to true for the next turn.
        QCOMPARE(f.g.NoLineThisTurn, true);
    }

    void turn_order_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<int>>("order");
        // Starting from player 1, two players alternate 2, 1, 2, while three players cycle 2, 3,
        // 1.
        QTest::newRow("one player") << 1 << QList<int>{1, 1, 1};
        QTest::newRow("two players") << 2 << QList<int>{2, 1, 2};
        QTest::newRow("three players") << 3 << QList<int>{2, 3, 1};
    }

    void turn_order()
    {
        QFETCH(int, type);
        QFETCH(QList<int>, order);
        Fixture f(type);
        QList<int> seen;
        for (int turn = 0; turn < 3; ++turn) {
            // The board is refilled before each turn, so twenty free cells keep the game from
            // ending.
            f.board_with_empty(20);
            f.flow.next_game();
            seen << f.g.CurrentPlayer;
        }
        QCOMPARE(seen, order);
    }

    void vanished_colour_comes_back()
    {
        Fixture f(3);
        // Twelve cells of red and green with no line of four, and 18 empty cells.
        f.g.Board = board_from({"RRGG..", "GGRR..", "RRGG..", "......", "......"});
        f.g.NoLineThisTurn = false; // a line burst: no new balloons in a three-player game
        f.flow.next_game();
        // The missing blue is placed once even though a burst line blocks new balloons, which
        // leaves 17 empty cells.
        QCOMPARE(count_cells(f.g.Board, Blue), 1);
        QCOMPARE(count_cells(f.g.Board, Empty), 17);
    }

    void placement_fresh_or_from_the_previous_cell()
    {
        Game g;
        clear_board(g.Board);
        // RandX and RandY hold the cell that was used last.
        g.RandX = 2;
        g.RandY = 3;
        ScriptedRandom random;
        random.push_cell(5, 4);
        // Passing false lets the previous cell be used again if it is still free.
        place_balloon(g, random, Red, false);
        QCOMPARE(g.Board(2, 3), Red); // the previous cell was free: no number drawn
        QCOMPARE(random.drawn, 0);
        // Passing true forces a fresh cell, drawn as one number for x and one for y.
        place_balloon(g, random, Blue, true);
        QCOMPARE(g.Board(5, 4), Blue);
        QCOMPARE(random.drawn, 2);
        random.push_cell(5, 4); // taken: drawn again
        random.push_cell(1, 1);
        // The previous cell (5, 4) now holds blue, so a cell is drawn; the first draw hits that
        // taken cell, and the second, (1, 1), is used.
        place_balloon(g, random, Green, false);
        QCOMPARE(g.Board(1, 1), Green);
    }

    void placement_on_a_full_board_draws_nothing()
    {
        Game g;
        g.Board = full_board_without_lines();
        const BoardGrid before = g.Board;
        ScriptedRandom random;
        // With no free cell both calls return false before anything is drawn.
        QVERIFY(!place_balloon(g, random, Red, true));
        QVERIFY(!place_balloon(g, random, Blue, false));
        QCOMPARE(random.drawn, 0);
        QCOMPARE(g.Board, before);
    }

    void full_board_without_a_colour_ends_at_the_start_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("missing"); // the colour nobody can place
        // The missing colour c becomes c % 3 + 1: blue (2) turns green, green turns red and red
        // turns blue.
        QTest::newRow("two players, nothing to continue") << 2 << 0 << int(Blue);
        QTest::newRow("three players, nothing to continue") << 3 << 0 << int(Green);
        QTest::newRow("two players, finished") << 2 << 8 << int(Red);
        QTest::newRow("three players over the Internet") << 6 << 0 << int(Green);
    }

    void full_board_without_a_colour_ends_at_the_start()
    {
        QFETCH(int, type);
        QFETCH(int, state);
        QFETCH(int, missing);
        Fixture f(type);
        BoardGrid full = full_board_without_lines();
        for (int x = 1; x <= 6; ++x)
            for (int y = 1; y <= 5; ++y)
                if (full(x, y) == missing) full(x, y) = missing % 3 + 1;
        // The full board is saved as both board texts under the row's state, and new_game then
        // reads it back.
        f.g.GameState = state;
        f.g.BoardText = f.g.TurnBoardText = board_text(full);
        QVERIFY(f.flow.save());

        f.flow.new_game(); // returns: no cell is drawn for ever
        // The game is lost at once, and the board stays full and still lacks the missing colour.
        QCOMPARE(f.view.lost, 1);
        QCOMPARE(count_cells(f.g.Board, Empty), 0);
        QCOMPARE(count_cells(f.g.Board, missing), 0);
    }

    void fresh_one_player_board()
    {
        Fixture f(1);
        f.flow.new_game();
        // A fresh one-player board starts with exactly three balloons.
        QCOMPARE(CellCount - count_cells(f.g.Board, Empty), 3);
        for (int k = 1; k <= 3; ++k)
            QVERIFY(f.g.NextBalloons[k] >= 1 && f.g.NextBalloons[k] <= 3);
        QCOMPARE(f.view.players, 1);
        QCOMPARE(f.view.chatVisible, false);
        QCOMPARE(f.g.Score1, 0);
        f.store.Load_Session_Info(f.g);
        // The new game is saved at once with state 1.
        QCOMPARE(slot_state(f.g.SaveSlots[1]), 1);
    }

    void continued_game_shows_the_board_after_the_new_balloons()
    {
        Fixture f(1);
        f.flow.new_game();
        f.board_with_empty(10);
        f.flow.next_game();
        const BoardGrid left = f.g.Board;
        const auto previews = f.g.NextBalloons;

        Fixture again(1);
        Game& g = again.g;
        // A second store on the first fixture's directory reads the slot that the first game
        // saved.
        SavedGames store(f.dir.path(), again.clock);
        GameFlow flow(g, again.view, store, again.random, again.net);
        flow.new_game();
        // Continuing shows the board as it was left after the new balloons, with the same
        // previews.
        QCOMPARE(board_text(g.Board), board_text(left));
        QCOMPARE(g.NextBalloons, previews);
    }

    void fresh_multi_player_board_has_every_colour_once()
    {
        Fixture f(3);
        f.g.GameState = 0;
        // An unstarted game with an empty board of 30 zeros is saved, so new_game starts a fresh
        // board.
        f.g.BoardText = QString(30, '0');
        f.flow.save();
        f.flow.new_game();
        // A fresh multi-player board holds exactly one balloon of each colour.
        for (int c = 1; c <= 3; ++c)
            QCOMPARE(count_cells(f.g.Board, c), 1);
        QCOMPARE(f.view.players, 3);
        // The view is set up for three players, with skipping enabled.
        QVERIFY(f.view.skipEnabled);
    }
};

QTEST_GUILESS_MAIN(TurnTest)
#include "test_turn.moc"
