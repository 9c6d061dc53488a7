#pragma once
// The start window: a new player registers by name, a registered one picks a name from the list or
// deletes it. It stays alive, hidden, while the game runs.
#include "game/clock.h"
#include "game/random_source.h"
#include "players/roster.h"

#include <QWidget>
#include <array>
#include <functional>

class QComboBox;
class QLineEdit;

namespace trevonia {

class Dialogs;
class PictureBackground;
class PictureBox;
class PictureButton;
class SavedGames;
struct Game;
struct PlayerEntry;

class Form1 : public QWidget {
    Q_OBJECT
public:
    Form1(Game& g, SavedGames& store, const Clock& clock, RandomSource& random, Dialogs& dialogs,
          QWidget* parent = nullptr);

    enum class Screen { Question, NewName, ChooseName };
    Screen screen() const { return screen_; }

    // Back to the question screen, as at start-up and when the player changes.
    void show_question();
    void Command1_Click(int k);

    // Set by the game menu: hides this window and opens the game window on the player's GameType.
    std::function<void()> open_game_window;

    // The picture set: button faces Image2(0..9) and prompts Image3(0..2), by picture name.
    static QString Image2(int n);
    static QString Image3(int n);

    PictureBackground* Background = nullptr;
    PictureBox* Image1 = nullptr;
    std::array<PictureButton*, 5> Command1{};
    QLineEdit* Text1 = nullptr;
    QComboBox* Combo1 = nullptr;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void show_new_name();
    void show_choose_name();
    void show_screen(Screen screen);
    void fill_list();
    void set_button_enabled(int k, bool on);
    PictureButton* default_button() const;
    void register_new();
    void sign_in_selected();
    void delete_selected();
    // The player picked has left the list meanwhile: says so and shows the list as it is now.
    void tell_gone(const PlayerEntry& player);

    Game& g_;
    SavedGames& store_;
    const Clock& clock_;
    RandomSource& random_;
    Dialogs& dialogs_;
    Roster roster_;
    Screen screen_ = Screen::Question;
    bool placed_ = false;
};

} // namespace trevonia
