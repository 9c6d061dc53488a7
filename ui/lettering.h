#pragma once
// Words laid on a picture. Either ringed by a dark outline, like the lettering painted on the
// pictures, or set on an inset plate, like a name plate sunk in the wood. A text too long for its
// place ends in "…" rather than being cut through a letter.
//
// Outlined words are laid out in their box (the control's place) but may reach past it: a hand's
// capitals and tails, and the outline round them, are taller than the line the box was drawn for.
// So the widget is the box grown by that overhang, and box() tells the place.
#include <QLabel>

namespace trevonia {

// The yellow of the words on the result and records pictures, and the dark rim painted round them.
inline const QColor LetteringFill{255, 255, 0};
inline const QColor LetteringOutline{0x1a, 0x10, 0x03};
// The hand of the words painted on the pictures, at a size in pixels.
QFont lettering_font(qreal pixels);

class Lettering : public QLabel {
    Q_OBJECT
public:
    explicit Lettering(QWidget* parent = nullptr);

    // Outlined: fill ringed by outline (an invalid outline draws the fill alone).
    void setOutlined(const QColor& fill, const QColor& outline, qreal outlineWidth = 2.5);
    // On a plate: text on plate, the plate framed by edge.
    void setPlated(const QColor& text, const QColor& plate, const QColor& edge);
    // Places the box, in the parent's pixels.
    void place(const QRect& box);
    QRect box() const;
    // The baseline's distance from the top of the box; below zero centres the capitals in the box.
    void setBaseline(int pixels);

    QColor fill() const { return fill_; }
    QColor outline() const { return outline_; }
    qreal outlineWidth() const { return outlineWidth_; }
    QColor plate() const { return plate_; }
    QColor plateEdge() const { return edge_; }
    bool plated() const { return plate_.isValid(); }
    int baseline() const;
    // The text as drawn: elided to the room there is.
    QString shownText() const;
    // Room for the text, in the widget's pixels.
    QRect textRect() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    QMargins overhang() const;
    void relayout();

    QColor fill_{Qt::black};
    QColor outline_;
    qreal outlineWidth_ = 0;
    QColor plate_;
    QColor edge_;
    int baseline_ = -1;
    QRect box_;
};

} // namespace trevonia
