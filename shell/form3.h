#pragma once
// The options window: music on or off, game sounds, commentary.
#include "shell/options.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace trevonia {

class Form3 : public QDialog {
    Q_OBJECT
public:
    // The controls write into options as they change, so the game reads them as they stand.
    Form3(Options& options, QWidget* owner = nullptr);

    // Sets the controls from the options.
    void load_options();
    void centre_on_owner();

    QGroupBox* Frame2 = nullptr;
    std::array<QRadioButton*, 2> Option2{}; // Вкл, Викл
    QGroupBox* Frame3 = nullptr;
    std::array<QCheckBox*, 2> Check1{}; // Ігрові звуки, Коментарі
    QPushButton* Command1 = nullptr;    // Прийняти

signals:
    void optionsChanged();
    // The accept button, the close box and Escape alike: apply the options and hide.
    void applyRequested();

public slots:
    void reject() override;

private:
    void read_controls();

    Options& options_;
    bool loading_ = false;
};

} // namespace trevonia
