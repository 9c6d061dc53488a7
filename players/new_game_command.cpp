#include "players/new_game_command.h"

#include "game/computer_seats.h"
#include "game/game_flow.h"
#include "game/game_types.h"
#include "game/network_link.h"
#include "game/state_text.h"
#include "players/registration.h"
#include "players/saved_games.h"
#include "ui/dialogs.h"

namespace trevonia {

namespace {

struct StartRow {
    int mySeat; // 0: keeps its value
    int currentPlayer;
    int savedNext[3];
    int feePaid[3];
    int seated[3];
    bool localNames; // player 1 is the signed-in player and the game's code is the player's code
};

const StartRow StartRows[10] = {
    {},
    {1, 1, {1, 2, 3}, {1, 0, 0}, {1, 0, 0}, true},
    {1, 1, {1, 2, 3}, {1, 1, 0}, {1, 1, 0}, true},
    {1, 1, {1, 2, 3}, {1, 1, 1}, {1, 1, 1}, true},
    {1, 1, {1, 2, 3}, {1, 0, 0}, {1, 0, 0}, true},
    {0, 2, {1, 2, 0}, {0, 0, 0}, {0, 0, 0}, false},
    {0, 2, {1, 2, 3}, {0, 0, 0}, {0, 0, 0}, false},
    {1, 1, {1, 2, 3}, {0, 0, 0}, {1, 0, 0}, true},
    {0, 2, {1, 2, 0}, {0, 0, 0}, {0, 0, 0}, false},
    {0, 2, {1, 2, 3}, {0, 0, 0}, {0, 0, 0}, false},
};

QString blank_if_empty(const QString& name)
{
    return name.isEmpty() ? QStringLiteral(" ") : name;
}

} // namespace

QString game_type_words(int type)
{
    return game_type(type).words_text();
}

QString new_game_question(int type)
{
    return QStringLiteral("Результати попередньої гри (") + game_type_words(type) +
           QStringLiteral(") будуть втрачені!\nВи дійсно бажаєте почати нову гру?");
}

void set_starting_values(Game& g, int type, const QString& name2, const QString& name3)
{
    if (!is_game_type(type)) return;
    const StartRow& row = StartRows[type];
    g.GameType = type;
    g.GameState = 0;
    g.LastPlayer = 1;
    g.MoveFromX = g.MoveFromY = g.MoveToX = g.MoveToY = 1;
    QString empty;
    for (int i = 0; i < CellCount; ++i)
        empty += QStringLiteral(" 0");
    g.BoardText = g.TurnBoardText = empty;
    g.Score1 = g.Score2 = g.Score3 = 0;
    g.InviteAddress2 = g.InviteAddress3 = QStringLiteral(" ");

    if (row.mySeat) g.MySeat = row.mySeat;
    g.CurrentPlayer = row.currentPlayer;
    g.SavedNext1 = row.savedNext[0];
    g.SavedNext2 = row.savedNext[1];
    g.SavedNext3 = row.savedNext[2];
    g.FeePaid1 = row.feePaid[0];
    g.FeePaid2 = row.feePaid[1];
    g.FeePaid3 = row.feePaid[2];
    g.Seated1 = row.seated[0];
    g.Seated2 = row.seated[1];
    g.Seated3 = row.seated[2];
    g.PlayerName1 = row.localNames ? g.PlayerName : QStringLiteral(" ");
    const bool named = is_local(type);
    g.PlayerName2 = named && players_of(type) >= 2 ? blank_if_empty(name2) : QStringLiteral(" ");
    g.PlayerName3 = named && players_of(type) == 3 ? blank_if_empty(name3) : QStringLiteral(" ");
    g.GameCode = row.localNames ? g.PlayerCode : QStringLiteral("00000000");
}

PlayerChoice ask_player_name(Dialogs& dialogs, int n)
{
    const QString prompt = QStringLiteral("Введіть ім'я гравця № %1:").arg(n);
    for (;;) {
        const PlayerChoice answer = dialogs.ask_player_or_computer(prompt);
        if (answer.computer) return answer;
        const QString& typed = answer.name;
        switch (check_name(typed)) {
        case NameCheck::Ok:
            return {typed_player_name(cut_name(typed)), false};
        case NameCheck::Blank:
            break;
        case NameCheck::NotIn1251:
            dialogs.warn(name_not_in1251_line1(), name_not_in1251_line2());
            break;
        }
    }
}

NewGameStart new_game_command(GameFlow& flow, Dialogs& dialogs, NetworkLink& net, int type)
{
    if (!is_game_type(type)) return NewGameStart::Kept;
    if (net.busy()) net.cancel_transfer();
    Game& g = flow.game();
    // Whatever the saved state digit says, a game that could be continued is never thrown away unasked.
    flow.store().Load_Session_Info(g);
    if (slot_state(g.SaveSlots[type]) != 0 && !dialogs.ask_yes_no(new_game_question(type)))
        return NewGameStart::Kept;
    // A rated game starts only on an account the site accepts; the player has been told why not.
    if (game_type(type).rated && !net.check_account(g, type)) return NewGameStart::Kept;

    // The old game is given up: a move still walking or bursting must not finish into the new one, and
    // the poller must not replay the old game's moves into it.
    flow.stop_move();

    PlayerChoice seat2, seat3;
    if (is_local(type) && players_of(type) >= 2) seat2 = ask_player_name(dialogs, 2);
    if (is_local(type) && players_of(type) == 3) seat3 = ask_player_name(dialogs, 3);
    // The computer's seats are known by their names from now on, in the slot as everywhere.
    const bool twoComputers = seat2.computer && seat3.computer;
    const QString name2 = seat2.computer ? computer_name(2, twoComputers) : seat2.name;
    const QString name3 = seat3.computer ? computer_name(3, twoComputers) : seat3.name;
    set_starting_values(g, type, name2, name3);
    if (game_type(type).network_multi_player()) return NewGameStart::NetworkWindow;
    flow.save();
    if (game_type(type).network) net.Send_Game_Info(g);
    flow.new_game();
    return NewGameStart::Started;
}

} // namespace trevonia
