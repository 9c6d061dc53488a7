#pragma once
// The program: the shared game state, the world it talks to, and the windows.
#include "game/clock.h"
#include "game/game.h"
#include "game/random_source.h"
#include "net/wait_guard.h"
#include "players/saved_games.h"

#include <QObject>
#include <functional>
#include <memory>

namespace trevonia {

class BoxDialogs;
class Form1;
class Form2;
class GameMenu;
class Invitations;
class NetworkGame;
class NetworkWindow;
class QtHttpClient;
class Results;
class Shell;
class SoundEffects;

class AccountWindow;

class App : public QObject {
    Q_OBJECT
public:
    explicit App(const QString& programFolder, QObject* parent = nullptr);
    ~App() override;

    // The start-up: seeds the random numbers, checks the players file and opens the start window;
    // false when the game cannot start.
    bool start();

    // Filled by the sound layer: switches music, game sounds and commentary on and starts the music.
    std::function<void()> set_options_and_start_music;

    const QString folder;
    Game game;
    Clock clock;
    SeededRandom random;
    SavedGames store;
    std::unique_ptr<SoundEffects> sounds;
    std::unique_ptr<BoxDialogs> dialogs;
    // The game window's server client, Inet1, and the network game that uses it.
    WaitGuard waitGuard;
    std::unique_ptr<QtHttpClient> inet1;
    std::unique_ptr<NetworkWindow> networkWindow;
    std::unique_ptr<NetworkGame> network;
    std::unique_ptr<Form2> form2;
    std::unique_ptr<Invitations> invitations;
    std::unique_ptr<AccountWindow> accountWindow;
    std::unique_ptr<Results> results;
    std::unique_ptr<Form1> form1;
    std::unique_ptr<GameMenu> menu;
    // Last, so it goes first: its media players must not outlive the windows and the application.
    std::unique_ptr<Shell> shell;
};

} // namespace trevonia
