/*
 * Builds a fixed-size, non-modal dialog sized from twips, filled by a background picture, with one
 * picture button joined to the hover rule. The close box and Escape both emit closeRequested
 * instead of closing, so the owner decides what closing does. Enter clicks Command1, and add_label
 * places outlined yellow lettering in twips.
 */
#include "ui/small_window.h"

#include "ui/twips.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace trevonia {

SmallWindow::SmallWindow(const QString& name, const QString& caption, int widthTwips, int heightTwips,
                         const QString& background, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(name);
    setWindowTitle(caption);
    setFixedSize(twips(widthTwips), twips(heightTwips));
    setModal(false);
    Background = new PictureBackground(this);
    Background->setTwips(0, 0, widthTwips, heightTwips);
    // The background exactly covers the window, while setTwips still records its twip size for the
    // getters.
    Background->setGeometry(rect());
    Background->setPicture(background);
    Command1 = new PictureButton(QStringLiteral("btn_next"), QStringLiteral("btn_next_lit"), this);
    Command1->setObjectName(QStringLiteral("Command1_0"));
    Command1->setToolTip(QStringLiteral("Далі"));
    // Command1 is the only button this background puts out.
    connect_hover(Background, {Command1});
}

Lettering* SmallWindow::add_label(const QString& name, int left, int top, int width, int height, qreal pixels,
                                  Qt::Alignment align)
{
    auto* label = new Lettering(this);
    label->setObjectName(name);
    label->setFont(lettering_font(pixels));
    label->place(twips_rect(left, top, width, height));
    label->setAlignment(align | Qt::AlignVCenter);
    label->setOutlined(LetteringFill, LetteringOutline);
    label->setText(QStringLiteral("000000"));
    return label;
}

void SmallWindow::centre_on_owner()
{
    // Example: with the owner's centre at (500, 400) and this window's rect centre at (100, 75),
    // the window moves to (400, 325).
    if (QWidget* owner = parentWidget()) move(owner->geometry().center() - rect().center());
}

void SmallWindow::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open until the owner acts on the signal.
    event->ignore();
    emit closeRequested();
}

void SmallWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // Exactly what the close box does, and never QDialog's own quiet hiding.
        emit closeRequested();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A button with the focus takes Enter itself; from anywhere else Enter means Command1.
        if (Command1->isVisible() && Command1->isEnabled()) Command1->click();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

} // namespace trevonia
