#pragma once
// The parts of the game window network play talks to, recorded.
#include "net/network_view.h"

#include <QStringList>

namespace trevonia {

class FakeNetworkView : public NetworkView {
public:
    void show_chat_page(const QString& html) override { pages << html; }
    void set_busy_label_visible(bool on) override { busyLabel = on; }
    bool busy_label_visible() const override { return busyLabel; }
    void repaint_now() override { ++repaints; }
    void change_user1() override { ++backToStart; }

    // The chat page shown last.
    QString page() const { return pages.isEmpty() ? QString() : pages.last(); }

    QStringList pages;
    bool busyLabel = false;
    int repaints = 0;
    int backToStart = 0;
};

} // namespace trevonia
