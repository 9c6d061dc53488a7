/*
 * Adapts the game window to the network game's view. Until connect_game supplies the game window,
 * the network game and the menu, each view call does nothing or answers false. Once connected, the
 * game window's three timer ticks drive the network game's timers. Its send button goes through
 * Command2_Click, whose outcome decides whether the text is cleared or a warning is shown.
 */
#include "shell/network_window.h"

#include "game/form2.h"
#include "players/game_menu.h"
#include "ui/dialogs.h"

namespace trevonia {

NetworkWindow::NetworkWindow(Dialogs& dialogs, QObject* parent) : QObject(parent), dialogs_(dialogs) {}

void NetworkWindow::connect_game(Form2& form2, NetworkGame& network, GameMenu& menu)
{
    form2_ = &form2;
    network_ = &network;
    menu_ = &menu;
    connect(form2_, &Form2::busyTick, this, [this] { network_->Timer5_Timer(); });
    connect(form2_, &Form2::pollTick, this, [this] { network_->Timer6_Timer(); });
    connect(form2_, &Form2::chatTick, this, [this] { network_->Timer7_Timer(); });
    connect(form2_, &Form2::sendClicked, this, &NetworkWindow::send_chat_line);
}

void NetworkWindow::send_chat_line(const QString& text)
{
    // Only a sent line clears the entry box. An empty result does nothing, and the two refusals
    // keep the text so it can be edited and sent again.
    switch (network_->Command2_Click(text)) {
    case ChatSend::Sent:
        form2_->clear_chat_text();
        break;
    case ChatSend::Nothing:
        break;
    case ChatSend::TooLong:
        // The warning quotes ChatTextLimit, so the message follows the limit if it changes.
        dialogs_.warn(QStringLiteral("Рядок задовгий: чат приймає до %1 знаків!").arg(ChatTextLimit),
                      QStringLiteral("Скоротіть його і відішліть ще раз..."));
        break;
    case ChatSend::NotIn1251:
        dialogs_.warn(QStringLiteral("У рядку є знаки, яких чат не може показати!"),
                      QStringLiteral("Замініть їх і відішліть ще раз..."));
        break;
    }
}

void NetworkWindow::show_chat_page(const QString& html)
{
    if (form2_) form2_->show_chat_page(html);
}

void NetworkWindow::set_busy_label_visible(bool on)
{
    if (form2_) form2_->set_busy_label_visible(on);
}

bool NetworkWindow::busy_label_visible() const
{
    // Answers false until the game window is connected.
    return form2_ && form2_->busy_label_visible();
}

void NetworkWindow::repaint_now()
{
    if (form2_) form2_->repaint_now();
}

void NetworkWindow::change_user1()
{
    if (menu_) menu_->change_user1();
}

} // namespace trevonia
