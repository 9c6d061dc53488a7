/*
 * Builds the join window where the player types the code from the invitation mail. The code box
 * upper-cases every edit through its validator. prepare() empties the box and sets the caption for
 * the game type, and after activation Timer1 polls the box every 100 ms to wake Command1 or put it
 * to sleep.
 */
#include "net/form13.h"

#include "net/invitation_text.h"
#include "ui/lettering.h"
#include "ui/twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QValidator>

namespace trevonia {

namespace {

// Codes are written in capitals; one typed in small letters is the same code.
class CapitalsValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        // Rewrites the text in place and always accepts, so no character is refused; "ab1" becomes
        // "AB1".
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

Form13::Form13(QWidget* owner)
    : NoteWindow(QStringLiteral("Form13"), QStringLiteral("Приєднання до гри"), 7200, 4050,
                 QStringLiteral("net_invitation"), owner)
{
    Label1->setGeometry(twips_rect(480, 270, 6240, 1320));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Label1->setText(join_instruction());

    Label2 = prompt(QStringLiteral("Код, отриманий по E-Mail:"));

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twips_rect(360, 2400, 6480, 450));
    QFont font = Text1->font();
    font.setPointSizeF(12);
    Text1->setFont(font);
    Text1->setValidator(new CapitalsValidator(Text1));

    Command1->setObjectName(QStringLiteral("Command1"));
    wide_button(Command1, QStringLiteral("btn_join"), QStringLiteral("Приєднатися"), 2475, 3300);
    Command1->setEnabled(false);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, &Form13::Timer1_Timer);
    connect(this, &NoteWindow::activated, this, &Form13::start_checks);
}

void Form13::prepare(int gameType)
{
    // With the box cleared, Command1 stays asleep until a timer check finds something typed.
    Text1->clear();
    Command1->setEnabled(false);
    setWindowTitle(join_caption(gameType));
    Label1->setText(join_instruction());
}

void Form13::start_checks()
{
    Timer1->setInterval(100);
    Timer1->start();
    Timer1_Timer();
}

void Form13::Timer1_Timer()
{
    // Any non-empty text wakes the button; the length and the key are judged only after the press,
    // by join().
    Command1->setEnabled(join_ready(Text1->text()));
}

} // namespace trevonia
