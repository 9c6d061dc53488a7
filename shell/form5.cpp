/*
 * Credits window with two transparent click zones over its picture, which open a mail link and a
 * web link through the desktop. The button and the close request both hide the window and emit
 * closed.
 */
#include "shell/form5.h"

#include "game/settings.h"
#include "ui/pictures.h"
#include "ui/twips.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

namespace trevonia {

void LinkZone::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
}

void LinkZone::mouseReleaseEvent(QMouseEvent* event)
{
    // A click counts only if the left button was both pressed and released inside the zone, so
    // dragging off before releasing cancels it.
    const bool click =
        pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared each time, so a later release without its own press is not taken for a click.
    pressed_ = false;
    if (click) emit clicked();
}

Form5::Form5(QWidget* owner)
    : SmallWindow(QStringLiteral("Form5"), QStringLiteral("Розробники"), 9585, 7185,
                  QStringLiteral("credits"), owner)
{
    Command1->setTwips(4200, 6360, 1215, 495);
    connect(Command1, &QAbstractButton::clicked, this, &Form5::close_window);
    connect(this, &SmallWindow::closeRequested, this, &Form5::close_window);

    // The hand cursor's hot spot sits at (12, 1) of its 32 by 32 picture.
    const QCursor hand(picture(QStringLiteral("cursor_hand"), QSize(32, 32)), 12, 1);
    const QRect places[] = {twips_rect(5760, 720, 2415, 495), twips_rect(5400, 1800, 2895, 495)};
    const char* const tips[] = {"Написати розробникам", "Сайт гри"};
    for (int i = 0; i < 2; ++i) {
        Label1[i] = new LinkZone(this);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        Label1[i]->setGeometry(places[i]);
        Label1[i]->setAttribute(Qt::WA_TranslucentBackground);
        Label1[i]->setCursor(hand);
        Label1[i]->setToolTip(QString::fromUtf8(tips[i]));
    }
    // Whatever the desktop makes of a link, the game carries on.
    connect(Label1[0], &LinkZone::clicked, this, [] { QDesktopServices::openUrl(mail_link()); });
    connect(Label1[1], &LinkZone::clicked, this, [] { QDesktopServices::openUrl(web_link()); });
}

QUrl Form5::mail_link()
{
    // A mailto link to the support address, with the subject passed as a query.
    return QUrl(QStringLiteral("mailto:") + SupportMail + QStringLiteral("?Subject=") + SupportSubject);
}

QUrl Form5::web_link()
{
    return QUrl(SiteHome);
}

bool Form5::event(QEvent* event)
{
    // Clears Hover's played flag each time the window becomes active, then lets the base class
    // handle the event as usual.
    if (event->type() == QEvent::WindowActivate) Hover::HoverSoundPlayed = false;
    return SmallWindow::event(event);
}

void Form5::close_window()
{
    // The window is hidden before closed is emitted, so listeners already see it hidden.
    hide();
    emit closed();
}

} // namespace trevonia
