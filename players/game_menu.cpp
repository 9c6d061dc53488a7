#include "players/game_menu.h"

#include "game/form2.h"
#include "players/form1.h"
#include "players/new_game_command.h"

#include <QAction>

namespace trevonia {

GameMenu::GameMenu(Form1& form1, Form2& form2, Dialogs& dialogs, QObject* parent)
    : QObject(parent), form1_(form1), form2_(form2), dialogs_(dialogs)
{
    for (int type = FirstGameType; type <= LastGameType; ++type) {
        // Network games arrive with the network layer.
        if (game_type(type).network) continue;
        QAction* item = form2_.menuItem(QStringLiteral("new_game_") + game_type(type).menu_name());
        item->setEnabled(true);
        connect(item, &QAction::triggered, this, [this, type] { new_game_command(type); });
    }
    QAction* change = form2_.menuItem(QStringLiteral("change_user"));
    change->setEnabled(true);
    connect(change, &QAction::triggered, this, &GameMenu::change_user1);
    form1_.open_game_window = [this] { open_game_window(); };
}

void GameMenu::new_game_command(int type)
{
    new_normal_game(form2_.flow(), dialogs_, type);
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
