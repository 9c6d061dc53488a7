#include "ui/picture_button.h"

#include "ui/focus_frame.h"
#include "ui/pictures.h"
#include "ui/twips.h"

#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace trevonia {

bool Hover::HoverSoundPlayed = false;
std::function<void()> Hover::play_click;

PictureButton::PictureButton(const QString& normal, const QString& lit, QWidget* parent)
    : QAbstractButton(parent), normalFace_(normal), litFace_(lit)
{
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    // Reached with Tab; a click leaves the focus where the player was typing.
    setFocusPolicy(Qt::TabFocus);
}

void PictureButton::setFaces(const QString& normal, const QString& lit)
{
    normalFace_ = normal;
    litFace_ = lit;
    update();
}

void PictureButton::setTwips(int left, int top, int width, int height)
{
    setGeometry(twips_rect(left, top, width, height));
}

void PictureButton::hoverOn()
{
    if (!isEnabled()) return;
    if (!lit_) {
        lit_ = true;
        update();
    }
    if (!Hover::HoverSoundPlayed) {
        if (Hover::play_click) Hover::play_click();
        Hover::HoverSoundPlayed = true;
    }
}

void PictureButton::putOut()
{
    if (!lit_) return;
    lit_ = false;
    update();
}

void PictureButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(0, 0, picture(currentFace(), size(), devicePixelRatioF()));
    // The frame shows once the keyboard is in use, as focus marks do everywhere else.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) paint_focus_frame(p, rect());
}

void PictureButton::keyPressEvent(QKeyEvent* event)
{
    // Space presses a button of its own accord; Enter does the same on a stone slab.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == 0) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void PictureButton::mouseMoveEvent(QMouseEvent* event)
{
    hoverOn();
    QAbstractButton::mouseMoveEvent(event);
}

void PictureButton::enterEvent(QEnterEvent* event)
{
    hoverOn();
    QAbstractButton::enterEvent(event);
}

void PictureButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        // A stone slab cannot grey itself out; fading it tells the player it does nothing yet.
        if (isEnabled()) {
            setGraphicsEffect(nullptr);
        } else if (!graphicsEffect()) {
            auto* fade = new QGraphicsOpacityEffect(this);
            fade->setOpacity(0.45);
            setGraphicsEffect(fade);
        }
    }
    QAbstractButton::changeEvent(event);
}

PictureBackground::PictureBackground(QWidget* parent) : PictureBox(parent)
{
    setMouseTracking(true);
}

void PictureBackground::mouseMoveEvent(QMouseEvent* event)
{
    emit hovered();
    PictureBox::mouseMoveEvent(event);
}

void connect_hover(PictureBackground* background, const QList<PictureButton*>& buttons)
{
    QObject::connect(background, &PictureBackground::hovered, background, [buttons] {
        for (PictureButton* b : buttons)
            b->putOut();
        Hover::HoverSoundPlayed = false;
    });
}

} // namespace trevonia
