#pragma once
// The keyboard's mark: a gold frame with a cream line inside, soft as the light behind a chosen
// balloon, ringed dark so it shows on the pale wall and on the stone slabs alike.
#include <QRectF>
#include <QWidget>

class QPainter;

namespace trevonia {

// Draws the frame just inside `box`; drawn, not a picture, so it is sharp at any scale.
void paint_focus_frame(QPainter& p, const QRectF& box);

// The board's cursor: the frame over one cell, letting the mouse through to the cell beneath.
class CellCursor : public QWidget {
    Q_OBJECT
public:
    explicit CellCursor(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

} // namespace trevonia
