/*
 * Draws label text in one of two styles: outlined, where a stroked halo with a drop shadow sits
 * under the glyphs, or plated, where plain text sits on an inset plate. setOutlined and setPlated
 * each clear the other style's colours, so a label is never both, and both end in relayout. Once
 * place() has set box_, the widget's geometry is that box grown by overhang(); box(), textRect(),
 * baseline() and paintEvent all measure from the inner box. shownText elides by whole graphemes,
 * and paintEvent aligns and draws the result itself rather than through QLabel's painting.
 */
#include "ui/lettering.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QTextBoundaryFinder>
#include <QtMath>

namespace trevonia {

namespace {

// Horizontal room kept clear on each side of a plated label's text, in widget pixels.
constexpr int PlatePadding = 4;

void draw_plate(QPainter& p, const QRectF& r, const QColor& plate, const QColor& edge)
{
    p.setPen(QPen(edge, 1));
    p.setBrush(plate);
    // Insetting by half a pixel puts the 1 px edge pen on pixel centres, so the frame stays one
    // crisp pixel wide.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 2.5, 2.5);
    // Sunk into the wood: shade under the top and left rims, a glint along the bottom.
    QLinearGradient top(0, r.top() + 1, 0, r.top() + 5);
    top.setColorAt(0, QColor(0, 0, 0, 80));
    top.setColorAt(1, QColor(0, 0, 0, 0));
    // The top shade is a 3.5 px band just under the rim, fading from alpha 80 to clear between 1
    // and 5 px below the top.
    p.fillRect(QRectF(r.left() + 1.5, r.top() + 1.5, r.width() - 3, 3.5), top);
    QLinearGradient left(r.left() + 1, 0, r.left() + 4, 0);
    left.setColorAt(0, QColor(0, 0, 0, 50));
    left.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(r.left() + 1.5, r.top() + 1.5, 2.5, r.height() - 3), left);
    p.setPen(QPen(QColor(255, 255, 255, 110), 1));
    p.drawLine(QPointF(r.left() + 3, r.bottom() - 1.5), QPointF(r.right() - 3, r.bottom() - 1.5));
}

} // namespace

QFont lettering_font(qreal pixels)
{
    QFont font(QStringLiteral("Steve"));
    // Pixel sizes are rounded, so 13.6 becomes 14.
    font.setPixelSize(qRound(pixels));
    return font;
}

Lettering::Lettering(QWidget* parent) : QLabel(parent) {}

void Lettering::setOutlined(const QColor& fill, const QColor& outline, qreal outlineWidth)
{
    fill_ = fill;
    outline_ = outline;
    // Zeroing the width when the outline is invalid keeps outlineWidth() at 0 for a label drawn
    // without a ring.
    outlineWidth_ = outline.isValid() ? outlineWidth : 0;
    plate_ = edge_ = QColor();
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, fill);
    setPalette(pal);
    // The overhang depends on the outline and its width, so the geometry has to be recomputed
    // before repainting.
    relayout();
    update();
}

void Lettering::setPlated(const QColor& text, const QColor& plate, const QColor& edge)
{
    fill_ = text;
    plate_ = plate;
    edge_ = edge;
    outline_ = QColor();
    outlineWidth_ = 0;
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, text);
    pal.setColor(QPalette::Window, plate);
    setPalette(pal);
    relayout();
    update();
}

void Lettering::place(const QRect& box)
{
    box_ = box;
    relayout();
}

QRect Lettering::box() const
{
    // overhang() is empty whenever box_ is invalid, so an unplaced label reports its plain
    // geometry.
    return box_.isValid() ? box_ : geometry().marginsRemoved(overhang());
}

QMargins Lettering::overhang() const
{
    if (!outline_.isValid() || !box_.isValid()) return {};
    // Example: an outline width of 2.5 gives 3 + 3 = 6 px at each side; with a cap height of 14,
    // 8.4 rounds up to 9, plus 6 gives 15 px above and below.
    const int side = qCeil(outlineWidth_) + 3;
    const int tall = qCeil(QFontMetricsF(font()).capHeight() * 0.6) + side;
    return {side, tall, side, tall};
}

void Lettering::relayout()
{
    // Without place(), the geometry is left to whoever set it.
    if (box_.isValid()) setGeometry(box_.marginsAdded(overhang()));
}

void Lettering::changeEvent(QEvent* event)
{
    // A new font changes the cap height and so the overhang, so the widget regrows before the base
    // class handles the change.
    if (event->type() == QEvent::FontChange) relayout();
    QLabel::changeEvent(event);
}

void Lettering::setBaseline(int pixels)
{
    baseline_ = pixels;
    update();
}

int Lettering::baseline() const
{
    if (baseline_ >= 0) return baseline_;
    // Centred on the capitals: a hand's ascent and descent are far larger than its letters.
    return qRound((box().height() + QFontMetricsF(font()).capHeight()) / 2);
}

QRect Lettering::textRect() const
{
    const QRect inner = rect().marginsRemoved(overhang());
    // Plated labels never have an overhang, since setPlated clears the outline, so only the plate
    // padding narrows their room.
    return plated() ? inner.adjusted(PlatePadding, 0, -PlatePadding, 0) : inner;
}

QString Lettering::shownText() const
{
    const QFontMetrics fm = fontMetrics();
    const QString all = text();
    const int room = textRect().width();
    // Text that fits is shown whole, with no ellipsis.
    if (fm.horizontalAdvance(all) <= room) return all;
    // Cut only between whole letters (an accent stays with its letter), and end in a true ellipsis
    // even where the hand has none and Qt would fall back to three dots.
    const QString ellipsis(QChar(0x2026));
    QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, all);
    int fit = 0;
    // Each boundary ends one more whole grapheme. The loop keeps the longest prefix that still
    // fits with the ellipsis and stops at the first that does not; toNextBoundary returns -1 past
    // the end.
    for (qsizetype at = letters.toNextBoundary(); at > 0; at = letters.toNextBoundary()) {
        if (fm.horizontalAdvance(all.left(at) + ellipsis) > room) break;
        fit = int(at);
    }
    QString kept = all.left(fit);
    // Trailing spaces are dropped, so "Ab c" cut after the space shows "Ab…" rather than "Ab …".
    while (!kept.isEmpty() && kept.back().isSpace())
        kept.chop(1);
    // When not even "…" fits, the result is empty and paintEvent draws no text.
    if (kept.isEmpty() && fm.horizontalAdvance(ellipsis) > room) return {};
    return kept + ellipsis;
}

void Lettering::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (plated()) draw_plate(p, rect(), plate_, edge_);

    const QString shown = shownText();
    if (shown.isEmpty()) return;
    const QRect room = textRect();
    const int advance = fontMetrics().horizontalAdvance(shown);
    int x = room.left();
    // QRect::right() is left + width - 1, hence the +1. With a room at left 4, width 100 and an
    // advance of 40, right alignment gives 64 and centring gives 34.
    if (alignment() & Qt::AlignRight)
        x = room.right() + 1 - advance;
    else if (alignment() & Qt::AlignHCenter)
        x = room.left() + (room.width() - advance) / 2;
    // The baseline is measured from the top of the box, not the widget, so the top overhang is
    // skipped first.
    const int y = rect().marginsRemoved(overhang()).top() + baseline();

    if (!outline_.isValid()) {
        p.setFont(font());
        p.setPen(fill_);
        p.drawText(QPoint(x, y), shown);
        return;
    }
    QPainterPath glyphs;
    glyphs.addText(x, y, font(), shown);
    QPainterPathStroker ring;
    // The stroke straddles the glyph edges, so only half of it reaches outward: a width of 2.5
    // gives a 5 px stroke with 2.5 px outside the letters.
    ring.setWidth(2 * outlineWidth_);
    ring.setJoinStyle(Qt::RoundJoin);
    ring.setCapStyle(Qt::RoundCap);
    QPainterPath halo = ring.createStroke(glyphs);
    halo.addPath(glyphs);
    // Adding the glyphs under a winding fill fills the letters' insides solidly, so the halo has
    // no holes where the stroke's inner edge would otherwise cut them out.
    halo.setFillRule(Qt::WindingFill);
    // The same soft drop shadow as the painted lettering, then the rim, then the letters.
    p.fillPath(halo.translated(1.5, 2), QColor(0, 0, 0, 130));
    p.fillPath(halo, outline_);
    p.fillPath(glyphs, fill_);
    // A hand drawn in a thin pen reads better thickened a little, as with a marker.
    if (!font().bold()) p.strokePath(glyphs, QPen(fill_, 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

} // namespace trevonia
