#pragma once
// The box that asks for another player's name, with «Комп'ютер» beside the name for a seat the
// computer plays.
#include "ui/dialogs.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace trevonia {

class PlayerNameBox : public QDialog {
    Q_OBJECT
public:
    PlayerNameBox(const QString& prompt, QWidget* owner = nullptr);

    PlayerChoice choice() const { return choice_; }

    QLineEdit* Text1 = nullptr;
    QPushButton* Computer = nullptr;
    QPushButton* Ok = nullptr;
    QPushButton* Cancel = nullptr;

private:
    PlayerChoice choice_;
};

} // namespace trevonia
