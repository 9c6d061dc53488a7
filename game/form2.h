#pragma once
// The game window: the barred window with its 30 cells, previews, status labels, chat and menu.
#include "game/board_view.h"
#include "game/game_flow.h"
#include "game/game_menu_items.h"
#include "game/sound_player.h"

#include <QMainWindow>
#include <array>

class QLineEdit;
class QMenu;
class QPushButton;
class QTextBrowser;
class QTimer;
class QUrl;

namespace trevonia {

class Dialogs;
class Lettering;
class PictureBox;

class Form2 : public QMainWindow, public BoardView {
    Q_OBJECT
public:
    Form2(Game& g, GameStore& store, RandomSource& random, NetworkLink& net, SoundPlayer& sounds,
          QWidget* parent = nullptr);

    GameFlow& flow() { return flow_; }
    void new_game() { flow_.new_game(); }
    const GameMenuItems& menu_items() const { return items_; }
    // Message boxes go through these once given; until then the window shows its own.
    void set_dialogs(Dialogs& dialogs) { dialogs_ = &dialogs; }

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
    void turn_came() override;
    void Lost() override;
    void warn(const QString& line1, const QString& line2) override;

    // While a network game is fetched: the player labels, the previews, the skip-turn button and the
    // chat are hidden until the game arrives.
    void hide_players_and_chat();

    // Network play
    // The chat page's text. Its links do not navigate here: a web link opens in the browser, any
    // other link does nothing.
    void show_chat_page(const QString& html);
    // Label6, "Обмін даними з ігровим сервером...".
    void set_busy_label_visible(bool on);
    bool busy_label_visible() const;
    void repaint_now();
    // After a chat line was sent; a refused line stays in the box.
    void clear_chat_text();

signals:
    // The board has no room left: the end of the game.
    void lost();
    // Ticks of Timer4 (commentary), Timer5 (busy label), Timer6 (move poller) and Timer7 (chat page).
    void commentTick();
    void busyTick();
    void pollTick();
    void chatTick();
    // "Відіслати" with the text of the chat box.
    void sendClicked(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build_controls();
    void build_menu();
    void update_continue_items(const Game& g);
    void open_link(const QUrl& url);
    void paint_labels(int players);
    void place_glow();
    void show_pops();
    QTimer* timer(GameTimer t) const { return Timers[static_cast<int>(t)]; }

    Game& g_;
    SoundPlayer& sounds_;
    GameFlow flow_;
    Dialogs* dialogs_ = nullptr;
    GameMenuItems items_;
    bool placed_ = false;
    // The picture each bursting cell had, until its flash is shown.
    std::array<QString, 30> bursting_;

    // Controls under their window names.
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
    std::array<QTimer*, 10> Timers{}; // Timer1..Timer7, [8] paces the burst, [9] the computer's turn
};

} // namespace trevonia
