#include "players/game_menu.h"

#include "game/board.h"
#include "game/form2.h"
#include "game/game_types.h"
#include "game/network_link.h"
#include "players/form1.h"
#include "players/new_game_command.h"

#include <QAction>

namespace trevonia {

GameMenu::GameMenu(Form1& form1, Form2& form2, Dialogs& dialogs, NetworkLink& net, QObject* parent)
    : QObject(parent), form1_(form1), form2_(form2), dialogs_(dialogs), net_(net), items_(form2.menu_items())
{
    for (int type = FirstGameType; type <= LastGameType; ++type) {
        connect(items_.continue_game[type], &QAction::triggered, this,
                [this, type] { continue_game_command(type); });
        items_.new_game[type]->setEnabled(true);
        items_.new_game_group[(type - 1) / 3]->setEnabled(true);
        connect(items_.new_game[type], &QAction::triggered, this, [this, type] { new_game_command(type); });
    }
    items_.change_user->setEnabled(true);
    connect(items_.change_user, &QAction::triggered, this, [this] {
        if (net_.busy()) net_.cancel_transfer();
        change_user1();
    });
    form1_.open_game_window = [this] { open_game_window(); };
}

void GameMenu::new_game_command(int type)
{
    if (trevonia::new_game_command(form2_.flow(), dialogs_, net_, type) != NewGameStart::NetworkWindow)
        return;
    // The invitation or the join that follows saves and starts the game.
    form2_.setEnabled(false);
    emit networkWindowRequested(type);
}

void GameMenu::continue_game_command(int type)
{
    if (!is_game_type(type)) return;
    if (net_.busy()) net_.cancel_transfer();
    GameFlow& flow = form2_.flow();
    // Also stops the poller: the game it polls for is being left.
    flow.stop_move();
    Game& g = flow.game();
    if (game_type(type).network) {
        // The server's copy may take a while: meanwhile the window shows an empty board and no players.
        clear_board(g.Board);
        form2_.hide_players_and_chat();
        form2_.redraw();
    }
    g.GameType = type;
    if (game_type(type).network) form2_.set_timer(GameTimer::Busy, true);
    form2_.new_game();
}

void GameMenu::change_user1()
{
    // A move still walking would finish, and maybe end the game, behind the start window.
    form2_.flow().stop_move();
    form2_.hide();
    form1_.show_question();
    form1_.show();
    form1_.raise();
    form1_.activateWindow();
}

void GameMenu::open_game_window()
{
    form1_.hide();
    // A move of the previous player may still be finishing; the new player's game starts settled.
    form2_.flow().stop_move();
    form2_.set_chat_controls_visible(false);
    form2_.show();
    form2_.raise();
    form2_.activateWindow();
    form2_.new_game();
}

} // namespace trevonia
