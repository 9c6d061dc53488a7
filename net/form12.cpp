/*
 * Builds the invitation window and its e-mail boxes. Each AddressBox keeps its text colour, which
 * is how it tells the grey placeholder from typed text. prepare() resets the boxes for a game
 * type, and once the window is activated Timer1 asks every 100 ms whether the boxes allow
 * Command1.
 */
#include "net/form12.h"

#include "net/invitation_text.h"
#include "ui/lettering.h"
#include "ui/twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

namespace trevonia {

AddressBox::AddressBox(QWidget* parent) : QLineEdit(parent)
{
    QFont font = this->font();
    font.setPointSizeF(11);
    setFont(font);
    set_colour(Qt::black);
}

void AddressBox::show_placeholder()
{
    setText(address_placeholder());
    set_colour(QColor(153, 153, 153));
}

void AddressBox::set_colour(const QColor& colour)
{
    colour_ = colour;
    // Over the theme's ink, for this box alone.
    setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
}

void AddressBox::empty_black()
{
    clear();
    set_colour(Qt::black);
}

void AddressBox::mousePressEvent(QMouseEvent* event)
{
    // Every click empties the box, even one that already holds a typed address.
    empty_black();
    QLineEdit::mousePressEvent(event);
}

void AddressBox::keyPressEvent(QKeyEvent* event)
{
    const bool typing = !event->text().isEmpty() && event->text().at(0).isPrint();
    // Only while the placeholder shows, that is while the colour is not black, does a printable
    // key or a paste clear the box first; arrows, Tab and Backspace act on the placeholder text as
    // it stands.
    if (colour_ != Qt::black && (typing || event->matches(QKeySequence::Paste))) empty_black();
    QLineEdit::keyPressEvent(event);
}

Form12::Form12(QWidget* owner)
    : NoteWindow(QStringLiteral("Form12"), QStringLiteral("Запрошення на гру"), 7200, 4050,
                 QStringLiteral("net_invitation"), owner)
{
    Label1->setGeometry(twips_rect(480, 270, 6240, 1320));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    Label2 = prompt(QStringLiteral("E-Mail Вашого друга:"));

    Text1 = new AddressBox(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twips_rect(360, 1800, 6480, 450));
    Text2 = new AddressBox(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setGeometry(twips_rect(360, 2400, 6480, 450));

    Command1->setObjectName(QStringLiteral("Command1"));
    wide_button(Command1, QStringLiteral("btn_invite"), QStringLiteral("Запросити"), 2475, 3300);
    Command1->setEnabled(false);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, &Form12::Timer1_Timer);
    connect(this, &NoteWindow::activated, this, &Form12::start_checks);
    setTabOrder(Text1, Text2);
}

void Form12::prepare(int gameType)
{
    gameType_ = gameType;
    Text1->show_placeholder();
    Text2->show_placeholder();
    Command1->setEnabled(false);
    setWindowTitle(invitation_caption(gameType));
    Label1->setText(invitation_instruction(gameType));
    // For two players only Text2 is asked for: Text1 is hidden and Label2's prompt shows in its
    // place.
    const bool two = invites_two_friends(gameType);
    Text1->setVisible(two);
    Label2->setVisible(!two);
    Text2->show();
}

void Form12::start_checks()
{
    Timer1->setInterval(100);
    Timer1->start();
    // The check runs once straight away, so the button is right before the first tick 100 ms
    // later.
    Timer1_Timer();
}

void Form12::Timer1_Timer()
{
    Command1->setEnabled(invitation_ready(gameType_, Text1->text(), Text2->text()));
}

} // namespace trevonia
