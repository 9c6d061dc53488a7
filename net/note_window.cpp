/*
 * A base for the network game's small windows: the constructor adds Label1, a plain-text,
 * word-wrapped label in a dark serif, and subclasses place wide buttons and a prompt through the
 * protected helpers. The owner is held as a QPointer, so open_over_owner skips the transient link
 * and the centring once the game window is gone. Activation resets the hover-sound flag and emits
 * activated.
 */
#include "net/note_window.h"

#include "ui/lettering.h"
#include "ui/twips.h"

#include <QEvent>
#include <QLabel>
#include <QWindow>

namespace trevonia {

NoteWindow::NoteWindow(const QString& name, const QString& caption, int widthTwips, int heightTwips,
                       const QString& background, QWidget* owner)
    : SmallWindow(name, caption, widthTwips, heightTwips, background, nullptr), owner_(owner)
{
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // The words hold "<Запросити>": never read them as markup.
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);
    QFont ink(QStringLiteral("DejaVu Serif"));
    ink.setPixelSize(14);
    Label1->setFont(ink);
    Label1->setStyleSheet(QStringLiteral("color: #2a1a0c; background: transparent;"));
}

PictureButton* NoteWindow::wide_button(PictureButton* button, const QString& face, const QString& word,
                                       int left, int top)
{
    button->setFaces(face, face + QStringLiteral("_lit"));
    button->setToolTip(word);
    button->setAccessibleName(word);
    button->setTwips(left, top, WideButtonWidth, WideButtonHeight);
    return button;
}

void NoteWindow::open_over_owner()
{
    if (owner_) {
        // Kept in front of the game window by the window manager, as a child window would be.
        winId();
        if (QWindow* game = owner_->windowHandle()) windowHandle()->setTransientParent(game);
        // Without an owner the window keeps its current position.
        move(owner_->geometry().center() - rect().center());
    }
    show();
    raise();
    activateWindow();
}

bool NoteWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        // Each activation lets the hover sound play again.
        Hover::HoverSoundPlayed = false;
        emit activated();
    }
    return SmallWindow::event(event);
}

Lettering* NoteWindow::prompt(const QString& text)
{
    auto* label = new Lettering(this);
    label->setObjectName(QStringLiteral("Label2"));
    label->setFont(lettering_font(21));
    label->place(twips_rect(360, 1800, 6480, 450));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setOutlined(PromptFill, PromptOutline, 2.2);
    label->setText(text);
    return label;
}

} // namespace trevonia
