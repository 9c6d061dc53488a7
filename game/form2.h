#pragma once
// The game window: the barred window with its 30 cells, previews, status labels and menu.
#include "game/board_view.h"
#include "game/game_flow.h"
#include "game/sound_player.h"
#include "ui/lettering.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;
class QTimer;
class QAction;
class QMenu;

namespace trevonia {

class PictureBox;

class Form2 : public QMainWindow, public BoardView {
    Q_OBJECT
public:
    Form2(Game& g, GameStore& store, RandomSource& random, NetworkLink& net, SoundPlayer& sounds,
          QWidget* parent = nullptr);

    GameFlow& flow() { return flow_; }
    void new_game() { flow_.new_game(); }

    // BoardView
    void redraw() override;
    void layout_pass() override;
    void set_cells_enabled(bool on) override;
    void set_timer(GameTimer timer, bool on) override;
    bool timer_running(GameTimer timer) const override;
    int cell_left(int index) const override;
    void set_cell_left(int index, int left) override;
    void shrink_cell(int index) override;
    void arrange_for_players(int players) override;
    void set_chat_controls_visible(bool on) override;
    void set_skip_turn_enabled(bool on) override;
    void set_send_enabled(bool on) override;
    void play_sound(const QString& name) override;
    void Lost() override;
    void warn(const QString& line1, const QString& line2) override;

    // Controls under their window names, for the other windows and for tests.
    std::array<PictureBox*, 34> Image1{};
    std::array<Lettering*, 6> Label3{};
    std::array<Lettering*, 2> Label1{};
    Lettering* Label2 = nullptr;
    Lettering* Label6 = nullptr;
    PictureBox* Image2 = nullptr;
    PictureBox* Image3 = nullptr;
    PictureBox* Image4 = nullptr;
    PictureBox* Image5 = nullptr;
    PictureBox* Background = nullptr;
    // Light behind the selected balloon, and the flash each balloon leaves when it bursts.
    PictureBox* Glow = nullptr;
    std::array<PictureBox*, 30> Pop{};
    QTimer* PopTimer = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QTextBrowser* WebBrowser1 = nullptr;
    QLineEdit* Text1 = nullptr;
    std::array<QTimer*, 9> Timers{}; // Timer1..Timer7, [8] paces the burst
    QTimer* Timer(int n) const { return Timers[n]; }

    // Menu items by their names (new_game_normal_one, continue_game, records_normal, ...).
    QAction* menuItem(const QString& name) const;
    void update_continue_items(const Game& g);

    // The end of a game; set by the program.
    std::function<void()> lost_handler;
    // Message boxes go through here, so tests can answer them.
    std::function<void(const QString&, const QString&)> warn_handler;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build_controls();
    void build_menu();
    QAction* add_item(QMenu* menu, const QString& name, const QString& caption);
    QMenu* add_menu(QMenu* parent, const QString& name, const QString& caption);
    void paint_labels(int players);
    void place_glow();
    void show_pops();

    Game& g_;
    SoundPlayer& sounds_;
    GameFlow flow_;
    QHash<QString, QAction*> items_;
    QHash<QString, QMenu*> menus_;
    bool placed_ = false;
    // The picture each bursting cell had, until its flash is shown.
    std::array<QString, 30> bursting_;
};

} // namespace trevonia
