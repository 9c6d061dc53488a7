/*
 * Runs the game window's turn cycle on the shared Game and drives a BoardView through timers.
 * new_game builds a fresh board or restores a saved one. A cell click selects a balloon, a second
 * click checks the path and starts the walk timer. When the walk ends, test_lines marks lines, and
 * the burst timers shrink and clear them. next_game then drops new balloons, passes the turn,
 * saves or sends the state, and may start the computer's turn. moving_ holds from an accepted move
 * or skip until next_game, and it blocks clicks and skips meanwhile.
 */
#include "game/game_flow.h"

#include "game/board.h"
#include "game/computer_move.h"
#include "game/computer_seats.h"
#include "game/lines.h"
#include "game/placement.h"
#include "game/state_text.h"
#include "game/walker.h"

#include <cstdlib>
#include <utility>

namespace trevonia {

namespace {

// Indexed by the colour cell codes Red=1, Blue=2 and Green=3.
const char* const BurstSounds[] = {"", "boom_red.wav", "boom_blue.wav", "boom_green.wav"};

// Any seat other than 1 or 2 maps to FeePaid3, so callers check the seat is 1..3 first.
int& fee_of(Game& g, int seat)
{
    return seat == 1 ? g.FeePaid1 : seat == 2 ? g.FeePaid2 : g.FeePaid3;
}

} // namespace

// Only references are kept, so every collaborator must outlive the GameFlow.
GameFlow::GameFlow(Game& g, BoardView& view, GameStore& store, RandomSource& random, NetworkLink& net)
    : g_(g), view_(view), store_(store), random_(random), net_(net)
{
}

// On failure, the store's last error text becomes the warning's second line.
bool GameFlow::save()
{
    if (store_.Save_Game(g_)) return true;
    view_.warn(QStringLiteral("Гру не вдалося зберегти!"), store_.last_error());
    return false;
}

// ---- Starting a board -------------------------------------------------------------------------

void GameFlow::new_game()
{
    const int type = g_.GameType;
    // The key names the chat page of one game; the game about to start learns its own from the server.
    g_.ChatKey.clear();
    view_.layout_pass();
    clear_board(g_.Board);
    store_.Load_Session_Info(g_);

    // Slot states 0 and 8 start a fresh board here; states 1 and 2 are treated below as a game to
    // continue.
    int state = slot_state(g_.SaveSlots[type]);
    bool boardFull = false; // a player's colour found no free cell
    if (state == 0 || state == 8) {
        store_.Read_Game(g_);
        // A finished state read back from the slot is reopened as a running game.
        if (g_.GameState == 8) g_.GameState = 1;
        if (is_one_player(type)) {
            // A one-player game with nothing to continue always starts from an empty window.
            clear_board(g_.Board);
            g_.GameState = 1;
            g_.RandX = random_column(random_);
            g_.RandY = random_row(random_);
            // Three random balloons start a one-player board, each placed with its colour set as
            // the moving colour.
            for (int i = 0; i < 3; ++i) {
                g_.MovingColour = random_colour(random_);
                place_balloon(g_, random_, g_.MovingColour, false);
            }
            for (int k = 1; k <= 3; ++k)
                g_.NextBalloons[k] = random_colour(random_);
            // The slot keeps the previews; without this the restore below would bring back stale ones.
            g_.SavedNext1 = g_.NextBalloons[1];
            g_.SavedNext2 = g_.NextBalloons[2];
            g_.SavedNext3 = g_.NextBalloons[3];
            g_.Score1 = 0;
            g_.BoardText = board_text(g_.Board);
            save();
            if (is_network_one_player(type)) {
                g_.TurnBoardText = board_text(g_.Board);
                net_.Send_Game_Info(g_);
            }
        } else {
            // Each player colour missing from the board gets one balloon; a colour that finds no
            // free cell marks the board full.
            for (int c = 1; c <= players_of(type); ++c)
                if (count_cells(g_.Board, c) == 0 && !place_balloon(g_, random_, c, false)) boardFull = true;
        }
        g_.Score1 = g_.Score2 = g_.Score3 = 0;
        g_.BoardText = board_text(g_.Board);
        // A continued local game shows the board after the new balloons, so a fresh one needs it too.
        if (is_local(type)) g_.TurnBoardText = g_.BoardText;
        save();
        // In a network multi-player game, only the seat to move sends the fresh board.
        if (is_network_multi_player(type) && g_.CurrentPlayer == g_.MySeat) {
            g_.BoardText = board_text(g_.Board);
            g_.TurnBoardText = g_.BoardText;
            net_.Send_Game_Info(g_);
        }
    }

    // The slot is checked again, because the saves above can change it; a slot now holding a game
    // is read back as a continued one.
    state = slot_state(g_.SaveSlots[type]);
    const bool restored = state == 1 || state == 2;
    if (restored) {
        store_.Read_Game(g_);
        const bool poll = is_network_multi_player(type);
        view_.set_timer(GameTimer::Poll, poll);
        view_.set_timer(GameTimer::Chat, poll);
        if (is_network_one_player(type)) {
            // If the server read fails, the window is left as it is and no turn starts.
            if (!net_.Read_Game_Internet(g_)) return;
            copy_playable(g_.TurnBoard, g_.Board);
        }
    }

    view_.arrange_for_players(players_of(type));
    view_.set_chat_controls_visible(is_network_multi_player(type));
    // The busy-label timer runs for every network game type.
    view_.set_timer(GameTimer::Busy, game_type(type).network);
    if (is_local(type) && is_multi_player(type)) view_.set_skip_turn_enabled(true);
    if (is_network_multi_player(type)) {
        g_.TurnDone = false;
        view_.set_skip_turn_enabled(g_.CurrentPlayer == g_.MySeat);
    }
    // Reading the slot again would throw away the server's state a one-player network game has just
    // taken over, and that game has no chat key to learn.
    if (!is_network_one_player(type) && g_.ChatKey.isEmpty()) {
        store_.Read_Game(g_);
        net_.Read_Game_Internet_Only(g_);
    }
    // The player left the board with the turn's new balloons on it; show it that way.
    if (restored && is_local(type) && has_balloons(g_.TurnBoard)) copy_playable(g_.TurnBoard, g_.Board);

    // Chat sending needs both a non-blank game code and a chat key.
    view_.set_send_enabled(!g_.GameCode.trimmed().isEmpty() && !g_.ChatKey.isEmpty());
    moving_ = false;
    view_.redraw();
    net_.open_chat_page(g_);
    // The game ends when the board is full, and this one is full before its first move.
    if (boardFull) return view_.Lost();
    // Called last, so the computer only moves once the board is shown.
    start_computer_turn();
}

// ---- Selection and the move check -------------------------------------------------------------

void GameFlow::deselect()
{
    g_.Selected = false;
    view_.set_timer(GameTimer::Shake, false);
    view_.redraw();
}

void GameFlow::Image1_Click(int index)
{
    // Player clicks wait while a computer seat moves; computer_tick calls click_cell directly.
    if (computer_to_move()) return;
    click_cell(index);
}

void GameFlow::click_cell(int index)
{
    const int type = g_.GameType;
    // Clicks are ignored during a server exchange, on another seat's network turn, and while a
    // move is still running.
    if (net_.busy()) return;
    if (is_network_multi_player(type) && g_.CurrentPlayer != g_.MySeat) return;
    if (moving_) return;

    // Each seat pays for its first move of a rated game.
    const QString fee = QStringLiteral("%1").arg(game_type(type).fee, 3, 10, QChar('0'));
    // Kept at once: a game left before its first move ends, and continued, must not pay again.
    if (is_rated(type) && is_one_player(type) && g_.FeePaid1 == 0) {
        if (!net_.charge_fee(g_, fee)) return;
        g_.FeePaid1 = 1;
        save();
    }
    // In a multi-player rated game, only the seat to move pays, and only if its own flag is still
    // 0.
    if (is_rated(type) && is_multi_player(type) && g_.MySeat == g_.CurrentPlayer && g_.MySeat >= 1 &&
        g_.MySeat <= 3 && fee_of(g_, g_.MySeat) == 0) {
        if (!net_.charge_fee(g_, fee)) return;
        fee_of(g_, g_.MySeat) = 1;
        save();
    }

    view_.layout_pass();
    view_.redraw();
    if (is_local(type) || is_network_one_player(type)) g_.BoardText = board_text(g_.Board);

    const bool multi = is_multi_player(type);
    // First click: only a non-empty cell is selected, and in a multi-player game only one of the
    // current player's colour.
    if (!g_.Selected) {
        cell_of_index(index, g_.SelX, g_.SelY);
        const int code = g_.Board(g_.SelX, g_.SelY);
        if (code != 0 && (!multi || code == g_.CurrentPlayer)) {
            g_.Selected = true;
            view_.play_sound(QStringLiteral("choice.wav"));
            view_.set_timer(GameTimer::Shake, true);
        }
        return;
    }

    cell_of_index(index, g_.DestX, g_.DestY);
    const int source = g_.Board(g_.SelX, g_.SelY);
    const int target = g_.Board(g_.DestX, g_.DestY);
    // Clicking the selected cell again drops the selection.
    if (g_.DestX == g_.SelX && g_.DestY == g_.SelY) return deselect();
    // In a multi-player game, clicking another colour's balloon drops the selection.
    if (multi && target != 0 && target != source) return deselect();
    // Clicking any other balloon that got past the checks above moves the selection there without
    // a walk.
    if (target != 0) {
        g_.SelX = g_.DestX;
        g_.SelY = g_.DestY;
        view_.play_sound(QStringLiteral("choice.wav"));
        return;
    }

    g_.WalkX = g_.SelX;
    g_.WalkY = g_.SelY;
    // The selection is dropped before the check; SelX/SelY still name the source for the walk.
    deselect();
    // Skips a source balloon that is not the current player's colour.
    if (multi && source != g_.CurrentPlayer) return;

    g_.MovingColour = source;
    Clear_Mass(g_);
    if (check_walk(g_) == Check::Accepted) {
        accept_move();
    } else {
        // Unreachable, or the walker ran out of steps: the balloon stays where it was.
        view_.set_timer(GameTimer::Walk, false);
        deselect();
    }
}

void GameFlow::accept_move()
{
    g_.WalkX = g_.SelX;
    g_.WalkY = g_.SelY;
    // TurnDone marks the local player's own move; test_lines and next_game treat !TurnDone as a
    // replay of another player's move.
    if (is_network_multi_player(g_.GameType)) g_.TurnDone = true;
    // A skip during the walk or the burst would run a second turn change.
    view_.set_skip_turn_enabled(false);
    view_.set_cells_enabled(false);
    Clear_Mass(g_);
    view_.redraw();
    view_.set_timer(GameTimer::Shake, false);
    start_walk();
}

void GameFlow::Command1_Click()
{
    if (computer_to_move()) return;
    skip_turn();
}

void GameFlow::skip_turn()
{
    if (moving_ || net_.busy()) return;
    if (is_network_multi_player(g_.GameType) && g_.CurrentPlayer != g_.MySeat) return;
    g_.Selected = false;
    view_.set_timer(GameTimer::Shake, false);
    view_.set_timer(GameTimer::Walk, false);
    view_.set_skip_turn_enabled(false);
    view_.layout_pass();
    // Goes through test_lines like a finished move, so lines, burst timers and next_game all run
    // as after a walk.
    g_.TurnDone = true;
    moving_ = true;
    test_lines();
}

// ---- Shake and walk ---------------------------------------------------------------------------

void GameFlow::Timer1_Timer()
{
    if (!g_.Selected) return;
    // The cell's resting left edge, e.g. SelX=2 gives 4180; the balloon swings by ShakeStep (20)
    // and turns back at 4220 and 4140.
    const int home = g_.SelX * 990 + 2200;
    const int index = cell_index(g_.SelX, g_.SelY);
    const int left = view_.cell_left(index) + g_.ShakeStep;
    view_.set_cell_left(index, left);
    if (left >= home + 40) g_.ShakeStep = -g_.ShakeStep;
    if (left <= home - 40) g_.ShakeStep = -g_.ShakeStep;
}

void GameFlow::stop_move()
{
    // The chat, busy and commentary timers keep running.
    for (GameTimer t : {GameTimer::Shake, GameTimer::Walk, GameTimer::Burst, GameTimer::BurstPacer,
                        GameTimer::Poll, GameTimer::Computer})
        view_.set_timer(t, false);
    g_.Selected = false;
    moving_ = false;
    computerTarget_ = -1;
    view_.set_cells_enabled(true);
    view_.layout_pass();
}

void GameFlow::start_walk()
{
    const int shortest = shortest_walk(g_);
    // The walk gets a tick budget: the shortest path length plus WalkSlack, or WalkTickLimit when
    // shortest_walk returns a negative value.
    walkTicksLeft_ = shortest >= 0 ? shortest + WalkSlack : WalkTickLimit;
    moving_ = true;
    view_.set_timer(GameTimer::Walk, true);
}

void GameFlow::Timer2_Timer()
{
    view_.redraw();
    // walk_step receives the budget before the decrement.
    walk_step(g_, walkTicksLeft_--);
    const bool arrived = g_.WalkX == g_.DestX && g_.WalkY == g_.DestY;
    // The walk goes on while the balloon has not arrived and ticks remain.
    if (!arrived && walkTicksLeft_ > 0) {
        view_.play_sound(QStringLiteral("step.wav"));
        view_.redraw();
        return;
    }
    if (!arrived) g_.Board(g_.WalkX, g_.WalkY) = 0; // no free path: land rather than wander
    g_.WalkX = g_.DestX;
    g_.WalkY = g_.DestY;
    // Destination and source always differ, because click_cell drops a second click on the same
    // cell; so clearing the source cannot erase the landed balloon.
    g_.Board(g_.DestX, g_.DestY) = g_.MovingColour;
    g_.Board(g_.SelX, g_.SelY) = 0;
    g_.Selected = false;
    view_.set_timer(GameTimer::Shake, false);
    view_.set_timer(GameTimer::Walk, false);
    test_lines();
}

// ---- Lines and the burst ----------------------------------------------------------------------

void GameFlow::test_lines()
{
    view_.redraw();
    // A replayed move was scored on the computer that made it, and its state brought the scores.
    const bool replay = is_network_multi_player(g_.GameType) && !g_.TurnDone;
    // The scores are kept before find_lines and put back for a replayed move, so the move is not
    // scored twice.
    const int scores[] = {g_.Score1, g_.Score2, g_.Score3};
    const LinesFound found = find_lines(g_);
    if (replay) {
        g_.Score1 = scores[0];
        g_.Score2 = scores[1];
        g_.Score3 = scores[2];
    }
    for (int colour : found.sounds)
        view_.play_sound(QString::fromLatin1(BurstSounds[colour]));
    g_.Selected = false;
    // moving_ stays true through the burst until next_game clears it.
    moving_ = true;
    view_.set_timer(GameTimer::Burst, true);
}

void GameFlow::Timer3_Timer()
{
    // Resets the shake direction so the next selected balloon starts moving right.
    g_.ShakeStep = std::abs(g_.ShakeStep);
    view_.set_timer(GameTimer::Burst, false);
    // With no bursting cells, there is nothing to animate and the turn change follows at once.
    if (count_cells(g_.Board, Bursting) == 0) return finish_burst();
    // The shrink passes are paced so the player sees the balloons go.
    burstPass_ = 0;
    view_.set_timer(GameTimer::BurstPacer, true);
}

void GameFlow::burst_pass()
{
    for (int x = 1; x <= BoardColumns; ++x)
        for (int y = 1; y <= BoardRows; ++y)
            if (g_.Board(x, y) == Bursting) view_.shrink_cell(cell_index(x, y));
    view_.redraw();
    // Once BurstPasses (21) passes are done, the pacer stops and the burst finishes.
    if (++burstPass_ < BurstPasses) return;
    view_.set_timer(GameTimer::BurstPacer, false);
    finish_burst();
}

void GameFlow::finish_burst()
{
    // Bursting cells must become empty before next_game counts free cells.
    for (int x = 1; x <= BoardColumns; ++x)
        for (int y = 1; y <= BoardRows; ++y)
            if (g_.Board(x, y) == Bursting) g_.Board(x, y) = 0;
    view_.redraw();
    next_game();
}

// ---- New balloons and the turn change ---------------------------------------------------------

void GameFlow::pass_turn()
{
    const int players = players_of(g_.GameType);
    // Two players alternate 1 and 2, and three cycle 1→2→3→1 (3 % 3 + 1 = 1); any other LastPlayer
    // or player count leaves CurrentPlayer unchanged.
    if (players == 2 && (g_.LastPlayer == 1 || g_.LastPlayer == 2)) g_.CurrentPlayer = 3 - g_.LastPlayer;
    if (players == 3 && g_.LastPlayer >= 1 && g_.LastPlayer <= 3) g_.CurrentPlayer = g_.LastPlayer % 3 + 1;
}

void GameFlow::record_move()
{
    g_.MoveFromX = g_.SelX;
    g_.MoveFromY = g_.SelY;
    g_.MoveToX = g_.DestX;
    g_.MoveToY = g_.DestY;
}

void GameFlow::place_player_colours(int players)
{
    for (int colour = 1; colour <= players; ++colour) {
        place_balloon(g_, random_, colour, true);
        g_.NextBalloons[colour] = colour;
    }
    pass_turn();
    view_.redraw();
    g_.Selected = false;
}

void GameFlow::next_game()
{
    const int type = g_.GameType;
    const int players = players_of(type);
    const bool networkMulti = is_network_multi_player(type);
    moving_ = false;

    g_.Selected = false;
    // Re-enables skipping for the seat to move, or for any turn of a local multi-player game.
    if (g_.CurrentPlayer == g_.MySeat || (is_local(type) && players > 1)) view_.set_skip_turn_enabled(true);
    view_.set_cells_enabled(true);
    if (!networkMulti) view_.set_timer(GameTimer::Poll, false);
    view_.layout_pass();

    if (networkMulti) {
        // A received state of 8 means the game has ended on another computer.
        if (g_.GameState == 8) {
            copy_playable(g_.TurnBoard, g_.Board);
            view_.redraw();
            view_.Lost();
            return;
        }
        // A replayed move ends here: the board takes the turn board and is saved, and polling goes
        // on unless this seat now has the turn.
        if (!g_.TurnDone) {
            // Lines of a replayed move belong to that turn, not to the local player's next one.
            g_.NoLineThisTurn = true;
            copy_playable(g_.TurnBoard, g_.Board);
            g_.BoardText = board_text(g_.Board);
            view_.redraw();
            save();
            view_.set_timer(GameTimer::Poll, g_.CurrentPlayer != g_.MySeat);
            if (g_.CurrentPlayer == g_.MySeat) view_.turn_came();
            return;
        }
    }

    g_.BoardText = board_text(g_.Board);
    g_.LastPlayer = g_.CurrentPlayer;
    const bool lineBurst = !g_.NoLineThisTurn;
    // New balloons come unless a line burst in a one- or three-player game; in a two-player game
    // they come every turn.
    if (!(lineBurst && players != 2)) {
        g_.EmptyCount = count_cells(g_.Board, Empty);
        const int empty = g_.EmptyCount;
        if (players == 1) {
            // With 3 or fewer free cells, the first previews fill them and the game ends, e.g. 2
            // free cells take NextBalloons[1] and [2].
            if (empty <= 3) {
                for (int k = 1; k <= empty; ++k)
                    place_balloon(g_, random_, g_.NextBalloons[k], false);
                view_.redraw();
                view_.Lost();
                return;
            }
            view_.play_sound(QStringLiteral("ok.wav"));
            for (int k = 1; k <= 3; ++k)
                place_balloon(g_, random_, g_.NextBalloons[k], false);
            for (int k = 1; k <= 3; ++k)
                g_.NextBalloons[k] = random_colour(random_);
            view_.redraw();
            g_.Selected = false;
        } else {
            view_.play_sound(QStringLiteral("ok.wav"));
            // Another round needs at least 3 free cells for two players, or at least 4 for three
            // players.
            if ((players == 2 && empty >= 3) || (players == 3 && empty >= 4)) {
                place_player_colours(players);
            } else if (players == 2 || networkMulti) {
                // The other computers of a network game learn of the end only from this last state.
                g_.TurnBoardText = board_text(g_.Board);
                g_.GameState = 8;
                record_move();
                save();
                net_.wait_for_transfer();
                net_.Send_Game_Info(g_);
                g_.TurnDone = false;
                view_.set_timer(GameTimer::Poll, false);
                view_.Lost();
                return;
            } else {
                view_.redraw();
                view_.Lost();
                return;
            }
        }
    }

    // Resets the line flag for the next turn.
    g_.NoLineThisTurn = true;
    if (players > 1) restore_missing_colours(g_, random_, players);
    // After its own move, a network seat sends the state and polls while the others play.
    if (networkMulti && g_.TurnDone) {
        g_.TurnBoardText = board_text(g_.Board);
        g_.GameState = 1;
        record_move();
        save();
        net_.Send_Game_Info(g_);
        g_.TurnDone = false;
        view_.set_timer(GameTimer::Poll, true);
    }
    if (is_local(type) || is_network_one_player(type)) g_.TurnBoardText = board_text(g_.Board);
    view_.redraw();
    g_.Selected = false;
    // store_turn saves only local and network one-player games; network multi-player games were
    // saved above.
    store_turn();
    if (networkMulti) view_.set_skip_turn_enabled(g_.CurrentPlayer == g_.MySeat);
    start_computer_turn();
}

// ---- The computer's turn ----------------------------------------------------------------------

bool GameFlow::computer_to_move() const
{
    return is_computer_seat(g_, g_.CurrentPlayer);
}

void GameFlow::start_computer_turn()
{
    if (!computer_to_move()) return;
    computerTarget_ = -1;
    view_.set_skip_turn_enabled(false);
    view_.set_timer(GameTimer::Computer, true);
}

void GameFlow::computer_tick()
{
    // The ticks stop once the turn is no longer the computer's, while a move runs, or during a
    // server exchange.
    if (!computer_to_move() || moving_ || net_.busy()) {
        view_.set_timer(GameTimer::Computer, false);
        return;
    }
    // The first tick, or a tick with no target yet, chooses a move; a computer with no move skips
    // its turn.
    if (!g_.Selected || computerTarget_ < 0) {
        const std::optional<ComputerMove> move = choose_computer_move(g_, random_);
        if (!move) {
            view_.set_timer(GameTimer::Computer, false);
            return skip_turn();
        }
        // Selected like a player's balloon, so it shakes until the next tick.
        g_.Selected = false;
        click_cell(cell_index(move->fromX, move->fromY));
        computerTarget_ = cell_index(move->toX, move->toY);
        return;
    }
    // The timer stops before the second click; the next computer turn is restarted from next_game.
    view_.set_timer(GameTimer::Computer, false);
    // The target is cleared before the click, so a later turn chooses afresh.
    const int target = std::exchange(computerTarget_, -1);
    click_cell(target);
}

void GameFlow::store_turn()
{
    const int type = g_.GameType;
    // Network multi-player games keep their seats and fees as received, so they are not normalised
    // here.
    if (!(is_local(type) || is_network_one_player(type))) return;
    const bool localThree = is_local(type) && players_of(type) == 3;
    g_.MySeat = 1;
    g_.GameState = 1;
    record_move();
    g_.InviteAddress2 = g_.InviteAddress3 = QStringLiteral(" ");
    g_.GameCode = g_.PlayerCode;
    if (is_one_player(type)) {
        g_.LastPlayer = g_.CurrentPlayer = 1;
        g_.SavedNext1 = g_.NextBalloons[1];
        g_.SavedNext2 = g_.NextBalloons[2];
        g_.SavedNext3 = g_.NextBalloons[3];
        g_.Seated1 = 1;
        g_.Seated2 = g_.Seated3 = 0;
        g_.FeePaid2 = g_.FeePaid3 = 0;
        // An unrated one-player game is marked as paid, so no charge is asked on its first click.
        if (!is_rated(type)) g_.FeePaid1 = 1;
        if (is_local(type)) g_.PlayerName1 = g_.PlayerName;
        g_.Score2 = 0;
        g_.PlayerName2 = QStringLiteral(" ");
    } else {
        // In multi-player games the previews are the player colours 1, 2 and 3.
        g_.SavedNext1 = 1;
        g_.SavedNext2 = 2;
        g_.SavedNext3 = 3;
        g_.FeePaid1 = g_.FeePaid2 = 1;
        // The third seat counts as seated and paid only in a local three-player game.
        g_.FeePaid3 = localThree ? 1 : 0;
        g_.Seated1 = g_.Seated2 = 1;
        g_.Seated3 = localThree ? 1 : 0;
    }
    // Without a third player, seat 3's score and name are reset.
    if (!localThree) {
        g_.Score3 = 0;
        g_.PlayerName3 = QStringLiteral(" ");
    }
    save();
    if (is_network_one_player(type)) net_.Send_Game_Info(g_);
}

} // namespace trevonia
