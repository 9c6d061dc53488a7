/*
 * Keeps the open post-game windows in the order they were opened, each with its layer. open and
 * close rewrite that list, and arrange then shows only the front window, keeping the game window
 * hidden while any window is listed. Entries whose window has been destroyed are dropped when the
 * list is next rewritten.
 */
#include "outcome/front_windows.h"

#include <utility>

namespace trevonia {

void FrontWindows::open(QWidget* window, Layer layer)
{
    // An old entry for the same window is removed, so opening it again makes it the newest.
    open_.removeIf([&](const Entry& e) { return e.window == window || !e.window; });
    open_.append({window, layer});
    arrange();
}

void FrontWindows::close(QWidget* window)
{
    open_.removeIf([&](const Entry& e) { return e.window == window || !e.window; });
    window->hide();
    arrange();
}

void FrontWindows::close_all()
{
    // The list is emptied first, so the game window is never brought back here.
    const QList<Entry> all = std::exchange(open_, {});
    for (const Entry& e : all)
        if (e.window) e.window->hide();
}

QWidget* FrontWindows::front() const
{
    const Entry* top = nullptr;
    for (const Entry& e : open_)
        if (e.window && (!top || e.layer >= top->layer)) top = &e;
    return top ? top->window.data() : nullptr;
}

void FrontWindows::arrange()
{
    QWidget* top = front();
    if (!top) {
        // With no window left, the game window returns enabled and active.
        game_.setEnabled(true);
        game_.show();
        game_.activateWindow();
        return;
    }
    // Shown before the others hide, so the game never leaves the screen without a window.
    top->show();
    top->raise();
    top->activateWindow();
    for (const Entry& e : open_)
        if (e.window && e.window != top) e.window->hide();
    game_.hide();
}

} // namespace trevonia
