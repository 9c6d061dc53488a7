/*
 * Builds the account window that asks for the login and password of the rated games' site.
 * AccountBox empties itself on every click, and mask() makes the password box show stars. Form14
 * lays out the texts, boxes and buttons. prepare() fills the words from SiteHost and the boxes
 * from its arguments, and Timer1, started on activation, keeps Command1 enabled only while both
 * boxes hold text.
 */
#include "net/form14.h"

#include "game/settings.h"
#include "ui/lettering.h"
#include "ui/twips.h"

#include <QLabel>
#include <QProxyStyle>
#include <QTimer>

namespace trevonia {

namespace {

// Answers only the password-character hint, with '*', and passes every other hint on to the style
// it wraps.
class StarMask : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter) return '*';
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

} // namespace

AccountBox::AccountBox(QWidget* parent) : QLineEdit(parent)
{
    QFont font = this->font();
    font.setPointSizeF(11);
    setFont(font);
    set_look(Qt::black);
}

void AccountBox::mask()
{
    // Every typed character shows as the plain star, whatever the style's own mask; the game's style
    // stays underneath for everything else.
    auto* stars = new StarMask;
    // setStyle does not take ownership of the style object, so the box is made its parent and
    // deletes it along with itself.
    stars->setParent(this);
    setStyle(stars);
    setEchoMode(QLineEdit::Password);
}

void AccountBox::set_look(const QColor& colour)
{
    // Over the theme's ink, for this box alone.
    setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
}

void AccountBox::mousePressEvent(QMouseEvent* event)
{
    // A click clears any prefilled login or password, so it is typed again whole rather than
    // edited.
    clear();
    set_look(Qt::black);
    QLineEdit::mousePressEvent(event);
}

Form14::Form14(QWidget* owner)
    : NoteWindow(QStringLiteral("Form14"), QString(), 7200, 5040, QStringLiteral("net_account"), owner)
{
    Label1->setGeometry(twips_rect(480, 240, 6240, 780));
    Label1->setAlignment(Qt::AlignCenter);
    QFont larger = Label1->font();
    larger.setPixelSize(16);
    Label1->setFont(larger);

    Label5 = new QLabel(this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setTextFormat(Qt::PlainText);
    Label5->setWordWrap(true);
    Label5->setAlignment(Qt::AlignCenter);
    // This font is derived from Label1's after that was set to 16 px, then made 12 px and italic.
    QFont small = Label1->font();
    small.setPixelSize(12);
    small.setItalic(true);
    Label5->setFont(small);
    Label5->setStyleSheet(QStringLiteral("color: #3a2814; background: transparent;"));
    Label5->setGeometry(twips_rect(480, 1050, 6240, 900));

    Label3 = prompt(QString());
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->place(twips_rect(360, 2160, 6480, 390));
    Label3->setFont(lettering_font(18));
    Text1 = new AccountBox(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twips_rect(360, 2580, 6480, 420));

    Label4 = prompt(QString());
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->place(twips_rect(360, 3060, 6480, 390));
    Label4->setFont(lettering_font(18));
    Text2 = new AccountBox(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setGeometry(twips_rect(360, 3480, 6480, 420));
    Text2->mask();

    Command1->setObjectName(QStringLiteral("Command1"));
    wide_button(Command1, QStringLiteral("btn_confirm"), QStringLiteral("Підтвердити"), 1080, 4260);
    Command1->setEnabled(false);
    Command2 = new PictureButton(QString(), QString(), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    wide_button(Command2, QStringLiteral("btn_cancel"), QStringLiteral("Відмінити"), 3870, 4260);
    connect_hover(Background, {Command2});

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, &Form14::Timer1_Timer);
    connect(this, &NoteWindow::activated, this, &Form14::start_checks);
    setTabOrder(Text1, Text2);
    // Tab runs from the login to the password, then to Confirm and Cancel.
    setTabOrder(Text2, Command1);
    setTabOrder(Command1, Command2);
    // Gives the window its site wording from the start, with both boxes empty and so Command1
    // disabled.
    prepare({}, {});
}

void Form14::prepare(const QString& login, const QString& password)
{
    // The host is read on each call, so a host changed since the last prepare shows in every
    // caption.
    const QString host = SiteHost();
    setWindowTitle(QStringLiteral("Дані акаунту з сайту ") + host);
    Label1->setText(QStringLiteral("Введіть дані Вашого акаунту з сайту ") + host +
                    QStringLiteral(" для гри в режимах vembo-гра!"));
    Label3->setText(QStringLiteral("Ваш логін на сайті ") + host + QStringLiteral(":"));
    Label4->setText(QStringLiteral("Ваш пароль на сайті ") + host + QStringLiteral(":"));
    Label5->setText(QStringLiteral("(інформація що до Вашого акаунту на сайті ") + host +
                    QStringLiteral(" є конфіденційною і потрібна тільки для проведення операцій з "
                                   "рейтинговими балами сайту)"));
    Text1->setText(login);
    Text2->setText(password);
    // Checked at once, so the button matches the given texts before the timer runs.
    Timer1_Timer();
}

void Form14::start_checks()
{
    Timer1->setInterval(100);
    Timer1->start();
    Timer1_Timer();
}

void Form14::Timer1_Timer()
{
    // Only emptiness counts here: a single space is a login as far as this button is concerned.
    Command1->setEnabled(!Text1->text().isEmpty() && !Text2->text().isEmpty());
}

} // namespace trevonia
