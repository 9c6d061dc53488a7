#pragma once
// The game window as the network game sees it, and the network game's ticks and chat button wired to it.
#include "net/network_game.h"

#include <QObject>

namespace trevonia {

class Dialogs;
class Form2;
class GameMenu;

class NetworkWindow : public QObject, public NetworkView {
    Q_OBJECT
public:
    explicit NetworkWindow(Dialogs& dialogs, QObject* parent = nullptr);
    // The network game is made before the window it shows in, so the two meet here.
    void connect_game(Form2& form2, NetworkGame& network, GameMenu& menu);

    // NetworkView
    void show_chat_page(const QString& html) override;
    void set_busy_label_visible(bool on) override;
    bool busy_label_visible() const override;
    void repaint_now() override;
    void change_user1() override;

private:
    void send_chat_line(const QString& text);

    Form2* form2_ = nullptr;
    Dialogs& dialogs_;
    NetworkGame* network_ = nullptr;
    GameMenu* menu_ = nullptr;
};

} // namespace trevonia
