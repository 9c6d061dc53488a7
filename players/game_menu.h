#pragma once
// The game menu's player commands: new games, continued games, and changing the player.
#include <QObject>

namespace trevonia {

class Dialogs;
class Form1;
class Form2;
class NetworkLink;
struct GameMenuItems;

class GameMenu : public QObject {
    Q_OBJECT
public:
    GameMenu(Form1& form1, Form2& form2, Dialogs& dialogs, NetworkLink& net, QObject* parent = nullptr);

    // "Нова гра" of a type.
    void new_game_command(int type);
    // "Продовжити гру" of a type: the saved game comes back through new_game.
    void continue_game_command(int type);
    // Back to the start window on its question screen; the game window keeps its saved game.
    // Other windows call this to send the player back to the start.
    void change_user1();
    // The end of registration and sign-in: the game window on the signed-in player's GameType.
    void open_game_window();

signals:
    // A new Internet game of two or three players is set up and the game window disabled: the network
    // mode window takes over.
    void networkWindowRequested(int type);

private:
    Form1& form1_;
    Form2& form2_;
    Dialogs& dialogs_;
    NetworkLink& net_;
    const GameMenuItems& items_;
};

} // namespace trevonia
