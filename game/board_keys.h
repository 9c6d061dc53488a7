#pragma once
// Playing the board from the keyboard: the arrows walk a cursor over the cells, Space or Enter is a
// click on the cell under it, Escape puts the chosen balloon back. The mouse hides the cursor.
#include <QObject>
#include <QPointF>
#include <QRect>
#include <array>
#include <span>

namespace trevonia {

class CellCursor;
class GameFlow;
class PictureBox;

class BoardKeys : public QObject {
    Q_OBJECT
public:
    // `board` holds the cells and takes the keys while it has the focus; `homes` are the cells' resting
    // places, so the cursor stays put while a balloon shakes.
    BoardKeys(QWidget* board, std::span<PictureBox* const> cells, const std::array<QRect, 30>& homes,
              GameFlow& flow);

    bool shown() const;
    int cell() const { return cell_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool key_pressed(int key);
    void click(int index);
    void show_at(int index);
    void hide();

    QWidget* board_;
    std::array<PictureBox*, 30> cells_{};
    std::array<QRect, 30> homes_;
    GameFlow& flow_;
    CellCursor* cursor_;
    int cell_;
    QPointF lastMouse_{-1, -1};
};

} // namespace trevonia
