#pragma once
// What network play asks of the game window beyond the board: the chat page, the busy label and the
// way back to the start window. The window implements it; tests fake it.
#include <QString>

namespace trevonia {

class NetworkView {
public:
    virtual ~NetworkView() = default;
    // The chat page's text, shown in the window's text browser (no web engine).
    virtual void show_chat_page(const QString& html) = 0;
    // Label6, "Обмін даними з ігровим сервером...".
    virtual void set_busy_label_visible(bool on) = 0;
    virtual bool busy_label_visible() const = 0;
    // The window repaints at once (after an upload).
    virtual void repaint_now() = 0;
    // Back to the start window on its question screen.
    virtual void change_user1() = 0;
};

} // namespace trevonia
