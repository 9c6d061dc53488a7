/*
 * Lays out the small window that asks whether to invite friends to a new network game or join one:
 * a larger centred question and two wide buttons side by side. Command1 comes from NoteWindow;
 * Command2 is made here, so it is also handed to the background's hover handling.
 */
#include "net/form11.h"

#include "net/invitation_text.h"
#include "ui/twips.h"

#include <QLabel>

namespace trevonia {

Form11::Form11(QWidget* owner)
    : NoteWindow(QStringLiteral("Form11"), choice_caption(), 7200, 3300, QStringLiteral("net_choice"), owner)
{
    Label1->setGeometry(twips_rect(480, 300, 6240, 1560));
    Label1->setAlignment(Qt::AlignCenter);
    QFont larger = Label1->font();
    larger.setPixelSize(16);
    Label1->setFont(larger);
    Label1->setText(choice_question());

    Command1->setObjectName(QStringLiteral("Command1"));
    wide_button(Command1, QStringLiteral("btn_invite"), QStringLiteral("Запросити"), 1080, 2430);
    Command2 = new PictureButton(QString(), QString(), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    wide_button(Command2, QStringLiteral("btn_join"), QStringLiteral("Приєднатися"), 3870, 2430);
    connect_hover(Background, {Command2});
}

} // namespace trevonia
