#pragma once
// The game menu's player commands: new games of the normal types, and changing the player.
// The continue items belong to the game window itself.
#include <QObject>

namespace trevonia {

class Dialogs;
class Form1;
class Form2;

class GameMenu : public QObject {
    Q_OBJECT
public:
    GameMenu(Form1& form1, Form2& form2, Dialogs& dialogs, QObject* parent = nullptr);

    // "Нова гра" of a normal type 1..3.
    void new_game_command(int type);
    // Back to the start window on its question screen; the game window keeps its saved game.
    // Other windows call this to send the player back to the start.
    void change_user1();
    // The end of registration and sign-in: the game window on the signed-in player's GameType.
    void open_game_window();

private:
    Form1& form1_;
    Form2& form2_;
    Dialogs& dialogs_;
};

} // namespace trevonia
