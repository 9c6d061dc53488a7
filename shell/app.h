#pragma once
// The program: the shared game state, the world it talks to, and the windows.
#include "game/clock.h"
#include "game/game.h"
#include "game/network_play.h"
#include "game/random_source.h"
#include "players/saved_games.h"

#include <QObject>
#include <memory>

namespace trevonia {

class Form2;
class Results;
class SoundEffects;

class App : public QObject {
    Q_OBJECT
public:
    explicit App(const QString& programFolder, QObject* parent = nullptr);
    ~App() override;

    // Prepares the data folder and opens the first window; false when the game cannot start.
    bool start();

    const QString folder;
    Game game;
    Clock clock;
    SeededRandom random;
    SavedGames store;
    NetworkPlay offline;
    std::unique_ptr<SoundEffects> sounds;
    std::unique_ptr<Form2> form2;
    std::unique_ptr<Results> results;
};

} // namespace trevonia
