/*
 * Closes a finished game. Lost() copies the final scores and names, then branches on the game
 * type. A local one-player game enters the local records table; a network one-player game compares
 * its score with the server's table and reports it; any other local game is reset and saved. A
 * multi-player network game is left as it stands and only sends an award. Each branch that
 * completes ends by opening the result window through ResultsUi. reset_finished_game and
 * clear_network_game rewrite the Game fields for the next game.
 */
#include "outcome/end_of_game.h"

#include "game/board.h"
#include "game/network_link.h"
#include "outcome/records.h"
#include "players/saved_games.h"

namespace trevonia {

namespace {

const QString OneBlank = QStringLiteral(" ");

QString empty_board_text()
{
    BoardGrid b{};
    clear_board(b);
    return board_text(b);
}

} // namespace

void reset_finished_game(Game& g)
{
    const int type = g.GameType;
    const bool localMulti = is_local(type) && is_multi_player(type);
    const bool localThree = is_local(type) && players_of(type) == 3;
    g.MySeat = 1;
    // A network one-player game restarts in state 7; every other type restarts in state 0.
    g.GameState = is_network_one_player(type) ? 7 : 0;
    if (is_one_player(type)) g.LastPlayer = g.CurrentPlayer = 1;
    g.SavedNext1 = 1;
    g.SavedNext2 = 2;
    g.SavedNext3 = 3;
    // A rated one-player game restarts with FeePaid1 at 0; all other types restart with 1.
    g.FeePaid1 = is_rated(type) && is_one_player(type) ? 0 : 1;
    g.FeePaid2 = localMulti ? 1 : 0;
    g.FeePaid3 = localThree ? 1 : 0;
    g.MoveFromX = g.MoveFromY = g.MoveToX = g.MoveToY = 1;
    g.BoardText = g.TurnBoardText = empty_board_text();
    g.Seated1 = 1;
    g.Seated2 = localMulti ? 1 : 0;
    g.Seated3 = localThree ? 1 : 0;
    // Kept here so that one_player_network can report the score with Send_Game_Info before it
    // zeroes the score itself.
    if (!is_network_one_player(type)) g.Score1 = 0;
    g.Score2 = g.Score3 = 0;
    if (is_local(type) && is_one_player(type)) g.PlayerName1 = g.PlayerName;
    if (is_one_player(type)) g.PlayerName2 = OneBlank;
    if (!localThree) g.PlayerName3 = OneBlank;
    g.InviteAddress2 = g.InviteAddress3 = OneBlank;
    g.GameCode = g.PlayerCode;
}

void clear_network_game(Game& g, ResultKind window)
{
    // The defeat window leaves GameState 1; the other windows leave 0.
    g.GameState = window == ResultKind::Defeat ? 1 : 0;
    g.FeePaid1 = g.FeePaid2 = g.FeePaid3 = 0;
    g.MoveFromX = g.MoveFromY = g.MoveToX = g.MoveToY = 1;
    g.BoardText = g.TurnBoardText = empty_board_text();
    g.Score1 = g.Score2 = g.Score3 = 0;
}

void EndOfGame::save()
{
    if (!store.Save_Game(g)) ui.warn(QStringLiteral("Гру не вдалося зберегти!"), store.last_error());
}

void EndOfGame::Lost()
{
    // Copied before any reset, because reset_finished_game clears the scores and names that the
    // outcome needs.
    const FinalScores f{g.Score1, g.Score2, g.Score3, g.PlayerName1, g.PlayerName2, g.PlayerName3};
    const int type = g.GameType;
    if (is_local(type) && is_one_player(type)) return one_player_local(f);
    if (is_network_one_player(type)) return one_player_network(f);
    if (is_local(type)) {
        reset_finished_game(g);
        save();
        // A local multi-player game is reset and saved before its result window opens.
        return ui.open_result(local_outcome(type, f), players_of(type));
    }
    // The finished network game stays in the slot until the result window's button clears it.
    const Outcome o = network_outcome(type, g.MySeat, f);
    if (!o.award.isEmpty()) net.Send_Account(g, o.award);
    ui.open_result(o, players_of(type));
}

void EndOfGame::one_player_local(const FinalScores& f)
{
    const TableEntry entry = records.Enter_Record(store.data_root(), f.name1, f.s1);
    // A damaged table gets its own warning, and that warning replaces the one for a write error.
    if (entry.damaged) {
        const FileWarning w = damaged_table(store.data_root());
        ui.warn(w.line1, w.line2);
    } else if (!entry.error.isEmpty()) {
        ui.warn(QStringLiteral("Рекорд не вдалося записати!"), entry.error);
    }
    const int place = entry.place;
    reset_finished_game(g);
    save();
    ui.open_result(one_player_outcome(g.GameType, f.s1, place), 1);
}

void EndOfGame::one_player_network(const FinalScores& f)
{
    const QString reply = net.server_records(g.GameType);
    // A reply that is no records table is as good as none.
    if (reply.isEmpty() || !records.Parse_Server_Records(reply)) {
        ui.warn(QStringLiteral("Неможливо зберегти результати гри!"),
                QStringLiteral("Перевірте з'єднання з Інтернет та завантажте або почніть гру знову..."));
        ui.change_user1();
        return;
    }
    const int place = records.Find_Record_Place(f.s1);
    reset_finished_game(g);
    const Outcome o = one_player_outcome(g.GameType, f.s1, place);
    // A place above 0 means the score entered the server's table: the report carries Score1, and
    // the award follows. Otherwise GameState and Score1 are zeroed before the report goes out.
    if (place > 0) {
        net.Send_Game_Info(g);
        if (!o.award.isEmpty()) net.Send_Account(g, o.award);
    } else {
        g.GameState = 0;
        g.Score1 = 0;
        net.Send_Game_Info(g);
    }
    // Both branches leave GameState and Score1 at 0 in the saved game, even after a placed score
    // has been reported.
    g.GameState = 0;
    g.Score1 = 0;
    save();
    ui.open_result(o, 1);
}

} // namespace trevonia
