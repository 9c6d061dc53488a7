/*
 * Builds the name dialog by hand: the prompt across the top, the name field with the computer
 * button beside it, and Ok and Cancel on a right-aligned row below. Ok and the computer button
 * each record a PlayerChoice before accepting, so choice() is read after the dialog returns.
 */
#include "ui/player_name_box.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace trevonia {

PlayerNameBox::PlayerNameBox(const QString& prompt, QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("PlayerNameBox"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(prompt, this), 0, 0, 1, 2);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMinimumWidth(220);
    grid->addWidget(Text1, 1, 0);
    Computer = new QPushButton(QStringLiteral("Комп'ютер"), this);
    Computer->setObjectName(QStringLiteral("Computer"));
    // With auto-default off, Enter typed in the name field goes to the default button, Ok, rather
    // than seating the computer.
    Computer->setAutoDefault(false);
    grid->addWidget(Computer, 1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Ok = new QPushButton(QStringLiteral("Гаразд"), this);
    Ok->setObjectName(QStringLiteral("Ok"));
    Ok->setDefault(true);
    Cancel = new QPushButton(QStringLiteral("Скасувати"), this);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    Cancel->setAutoDefault(false);
    buttons->addWidget(Ok);
    buttons->addWidget(Cancel);
    grid->addLayout(buttons, 2, 0, 1, 2);

    connect(Ok, &QPushButton::clicked, this, [this] {
        // The typed name is taken as it stands, empty or not, with the computer flag off.
        choice_ = {Text1->text(), false};
        accept();
    });
    connect(Computer, &QPushButton::clicked, this, [this] {
        // A computer seat carries no name.
        choice_ = {QString(), true};
        accept();
    });
    // Cancelling leaves the empty answer, and the question comes back.
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

} // namespace trevonia
