/*
 * Builds the options window: a fixed-size picture background holding a music on/off radio pair,
 * two sound checkboxes and an accept button, all placed in twips. The controls start from the
 * shared Options. Each toggle writes all three switches back and emits optionsChanged. The accept
 * button, the close box and Escape all emit applyRequested, and whoever listens decides to hide
 * the window.
 */
#include "shell/form3.h"

#include "ui/picture_box.h"
#include "ui/twips.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace trevonia {

Form3::Form3(Options& options, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      options_(options)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Опції"));
    setFixedSize(twips(2280), twips(2760));
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPointSizeF(8);
    setFont(small);
    // A note pinned on the stone rather than a bare grey box: the switches are written on it.
    auto* background = new PictureBox(this);
    background->setObjectName(QStringLiteral("Background"));
    background->setTwips(0, 0, 2280, 2760);
    background->setPicture(QStringLiteral("options"));

    Frame2 = new QGroupBox(QStringLiteral("Музика"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setGeometry(twips_rect(120, 120, 2055, 735));
    // Index 0 is on and index 1 is off; load_options checks index 0 when the music is on.
    const char* const onOff[] = {"Вкл", "Викл"};
    for (int i = 0; i < 2; ++i) {
        Option2[i] = new QRadioButton(QString::fromUtf8(onOff[i]), Frame2);
        Option2[i]->setObjectName(QStringLiteral("Option2_%1").arg(i));
        Option2[i]->setGeometry(twips_rect(i == 0 ? 240 : 1080, 240, 840, 375));
    }

    Frame3 = new QGroupBox(QStringLiteral("Звуки"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Frame3->setGeometry(twips_rect(120, 960, 2055, 1095));
    const char* const checks[] = {"Ігрові звуки", "Коментарі"};
    for (int i = 0; i < 2; ++i) {
        Check1[i] = new QCheckBox(QString::fromUtf8(checks[i]), Frame3);
        Check1[i]->setObjectName(QStringLiteral("Check1_%1").arg(i));
        Check1[i]->setGeometry(twips_rect(240, 360 * (i + 1), 1755, 315));
    }

    Command1 = new QPushButton(QStringLiteral("Прийняти"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twips_rect(120, 2160, 2055, 495));
    Command1->setDefault(true);

    // The controls are loaded before the toggled signals are connected, so setting them up writes
    // nothing back.
    load_options();
    for (QAbstractButton* b :
         {static_cast<QAbstractButton*>(Option2[0]), static_cast<QAbstractButton*>(Option2[1]),
          static_cast<QAbstractButton*>(Check1[0]), static_cast<QAbstractButton*>(Check1[1])})
        connect(b, &QAbstractButton::toggled, this, &Form3::read_controls);
    connect(Command1, &QPushButton::clicked, this, &Form3::applyRequested);
}

void Form3::load_options()
{
    loading_ = true;
    // The two radio buttons share Frame2 as parent, so checking one unchecks the other.
    Option2[options_.music ? 0 : 1]->setChecked(true);
    Check1[0]->setChecked(options_.sounds);
    Check1[1]->setChecked(options_.comments);
    loading_ = false;
}

void Form3::read_controls()
{
    // Each setChecked in load_options fires toggled. Without this guard, the first one would write
    // a mixed state back, such as the new music value with the old sound checks.
    if (loading_) return;
    // Only Option2[0] is read: the off button being checked simply leaves this false.
    options_.music = Option2[0]->isChecked();
    options_.sounds = Check1[0]->isChecked();
    options_.comments = Check1[1]->isChecked();
    emit optionsChanged();
}

void Form3::centre_on_owner()
{
    // Moves the window so its centre meets the owner's centre; without an owner it stays where it
    // is.
    if (QWidget* owner = parentWidget()) move(owner->geometry().center() - rect().center());
}

void Form3::reject()
{
    // Overriding reject keeps Escape and the close box from closing the dialog themselves. They
    // ask for the options to be applied instead, and the listener hides the window.
    emit applyRequested();
}

} // namespace trevonia
