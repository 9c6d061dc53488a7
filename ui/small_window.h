#pragma once
// The look shared by the small picture windows: fixed size from twips, a background picture,
// one Далі button, the hover rule, and fonts for the yellow lettering.
#include "ui/picture_button.h"

#include <QDialog>
#include <QLabel>

namespace trevonia {

class SmallWindow : public QDialog {
    Q_OBJECT
public:
    SmallWindow(const QString& name, const QString& caption, int widthTwips, int heightTwips,
                const QString& background, QWidget* owner);

    PictureBackground* Background = nullptr;
    PictureButton* Command1 = nullptr; // the Далі button, Command1(0)

    // A label of yellow lettering on the background, placed in twips.
    QLabel* add_label(const QString& name, int left, int top, int width, int height, qreal points,
                      bool italic, Qt::Alignment align);
    void centre_on_owner();

signals:
    // The title bar's close button.
    void closeRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace trevonia
