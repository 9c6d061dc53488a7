/*
 * Builds the program's objects in the order they depend on each other, wires their signals, and
 * lets start() check the players data and open the start window. The HTTP client comes first. The
 * network window is made before the network game, which is then attached to the game window's
 * flow. The invitations and the account window switch the game window's enabled state. The shell
 * comes last and takes the sounds and results. App owns each window and service through unique_ptr
 * and clears the hover click it installs when it is destroyed.
 */
#include "shell/app.h"

#include "game/data_paths.h"
#include "game/form2.h"
#include "net/account_window.h"
#include "net/invitations.h"
#include "net/network_game.h"
#include "net/qt_http_client.h"
#include "outcome/results_ui.h"
#include "players/data_root.h"
#include "players/form1.h"
#include "players/game_menu.h"
#include "players/roster.h"
#include "shell/network_window.h"
#include "shell/shell.h"
#include "shell/sound_effects.h"
#include "ui/box_dialogs.h"
#include "ui/picture_button.h"

#include <QAction>
#include <QMessageBox>
#include <QTime>

namespace trevonia {

App::App(const QString& programFolder, QObject* parent)
    : QObject(parent), folder(programFolder),
      random(static_cast<unsigned>(QTime::currentTime().msecsSinceStartOfDay())),
      store(programFolder, clock, nullptr, player_data_root(programFolder)),
      sounds(std::make_unique<SoundEffects>()), dialogs(std::make_unique<BoxDialogs>())
{
    // The store is constructed before the dialogs member exists, so it is given them only here.
    store.set_dialogs(dialogs.get());
    inet1 = std::make_unique<QtHttpClient>(waitGuard);
    // The network game and the window need each other: the view is given the window once it exists.
    networkWindow = std::make_unique<NetworkWindow>(*dialogs);
    network = std::make_unique<NetworkGame>(game, *inet1, store, random, *dialogs, *networkWindow);
    form2 = std::make_unique<Form2>(game, store, random, *network, *sounds);
    form2->set_dialogs(*dialogs);
    // Attaching waits for the game window, because the network game needs its flow.
    network->attach(form2->flow(), *form2);
    results = std::make_unique<Results>(*form2, game, store, *network);
    form1 = std::make_unique<Form1>(game, store, clock, random, *dialogs);
    menu = std::make_unique<GameMenu>(*form1, *form2, *dialogs, *network);
    // Until this call the network window has no game window or menu, and its view calls do
    // nothing.
    networkWindow->connect_game(*form2, *network, *menu);
    // Results reach the menu through this lambda, because the menu is built after the results.
    results->change_user = [this] { menu->change_user1(); };

    invitations = std::make_unique<Invitations>(game, *network, *dialogs, form2.get());
    connect(menu.get(), &GameMenu::networkWindowRequested, invitations.get(), &Invitations::open);
    // Both outcomes re-enable the game window. A ready game starts a new game; going back to start
    // returns to choosing a user.
    connect(invitations.get(), &Invitations::gameReady, this, [this] {
        form2->setEnabled(true);
        form2->activateWindow();
        form2->new_game();
    });
    connect(invitations.get(), &Invitations::backToStart, this, [this] {
        form2->setEnabled(true);
        menu->change_user1();
    });
    // The site account's window: over the disabled game window until confirmed or cancelled.
    accountWindow = std::make_unique<AccountWindow>(game, network->account(), form2.get());
    // The game window stays disabled while the account window is open, and closing the account
    // window re-enables it.
    connect(accountWindow.get(), &AccountWindow::opened, this, [this] { form2->setEnabled(false); });
    connect(accountWindow.get(), &AccountWindow::closed, this, [this] {
        form2->setEnabled(true);
        form2->activateWindow();
    });
    connect(accountWindow.get(), &AccountWindow::backToStart, this, [this] {
        form2->setEnabled(true);
        menu->change_user1();
    });
    QAction* account = form2->menu_items().account;
    // The account menu item is enabled only here, once its window exists to open.
    account->setEnabled(true);
    connect(account, &QAction::triggered, accountWindow.get(), &AccountWindow::open_from_menu);
    shell = std::make_unique<Shell>(folder, random, *form2, *network, *sounds, *results, form1.get());
    // This default only starts the music; start() calls it only when it is set.
    set_options_and_start_music = [this] { shell->start_music(); };
    Hover::play_click = [this] { sounds->Play_Sound(sound_file(folder, QStringLiteral("blank.wav"))); };
}

App::~App()
{
    // The hover click outlives no program: it would play through sounds that are gone.
    Hover::play_click = nullptr;
}

bool App::start()
{
    random.reseed(static_cast<unsigned>(clock.now().time().msecsSinceStartOfDay()));
    QString error;
    Roster roster;
    // If the players data cannot be prepared, the error is shown and false makes main exit with 1.
    if (!check_roster(store.data_root(), roster, &error)) {
        QMessageBox::warning(nullptr, QStringLiteral("Увага!"),
                             QStringLiteral("Неможливо підготувати дані гри!\n") + error);
        return false;
    }
    if (set_options_and_start_music) set_options_and_start_music();
    form1->show_question();
    form1->show();
    return true;
}

} // namespace trevonia
