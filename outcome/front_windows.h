#pragma once
// The records window and the result windows in front of the game window: which one is up, and when the
// game window comes back.
#include <QList>
#include <QPointer>
#include <QWidget>

namespace trevonia {

// One window at a time after a game. The records window stands in front of the result windows whatever
// the order they were opened in: a player who opens the records during the last move sees the result
// once the records are closed, and the result is never lost behind the game. The game window stays
// hidden while any of them is open, and comes back, enabled and with the focus, only when the last one
// closes.
class FrontWindows {
public:
    enum class Layer { Result, Records };

    explicit FrontWindows(QWidget& gameWindow) : game_(gameWindow) {}

    void open(QWidget* window, Layer layer);
    void close(QWidget* window);
    // All of them go, and the game window stays hidden: the player is leaving it.
    void close_all();

private:
    struct Entry {
        QPointer<QWidget> window;
        Layer layer;
    };
    // The one of them to show: the newest of the highest layer, or none.
    QWidget* front() const;
    void arrange();

    QWidget& game_;
    QList<Entry> open_; // in the order they were opened
};

} // namespace trevonia
