/*
 * Paints the keyboard focus frame as three rounded-rectangle strokes laid one over another, dark,
 * then gold, then cream. CellCursor is an overlay widget that draws that frame over its whole
 * rect. The function is also called from other widgets' paint code with a painter it does not own,
 * so it saves and restores the painter's state around its drawing.
 */
#include "ui/focus_frame.h"

#include <QPainter>
#include <QPainterPath>

namespace trevonia {

void paint_focus_frame(QPainter& p, const QRectF& box)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    const qreal side = qMin(box.width(), box.height());
    // The corner radius follows the shorter side, clamped to 3..12 px. For example, a 40 px cell
    // gives 6.4, a 100 px cell gives 16 and is held to 12, and a 15 px cell gives 2.4 and is
    // raised to 3.
    const qreal radius = qBound(3.0, side * 0.16, 12.0);
    // A stroke is centred on its path, so the 5 px dark pen reaches 2.5 px outward; insetting by
    // that much keeps the whole frame inside box.
    const QRectF outer = box.adjusted(2.5, 2.5, -2.5, -2.5);
    // Dark ring first, then the gold over it, then the cream line that catches the light.
    p.setPen(QPen(QColor(40, 22, 6, 170), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawRoundedRect(outer, radius, radius);
    p.setPen(QPen(QColor(0xff, 0xd0, 0x40), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawRoundedRect(outer, radius, radius);
    p.setPen(QPen(QColor(0xff, 0xf6, 0xc8), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawRoundedRect(outer, radius, radius);
    p.restore();
}

CellCursor::CellCursor(QWidget* parent) : QWidget(parent)
{
    // Clicks pass through to the cell below, and the translucent background leaves everything but
    // the frame see-through.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

void CellCursor::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint_focus_frame(p, rect());
}

} // namespace trevonia
