#pragma once
// The look shared by the small picture windows: fixed size from twips, a background picture,
// one Далі button, the hover rule, and the yellow lettering on the picture.
#include "ui/lettering.h"
#include "ui/picture_button.h"

#include <QDialog>

namespace trevonia {

class SmallWindow : public QDialog {
    Q_OBJECT
public:
    SmallWindow(const QString& name, const QString& caption, int widthTwips, int heightTwips,
                const QString& background, QWidget* owner);

    PictureBackground* Background = nullptr;
    PictureButton* Command1 = nullptr; // the Далі button, Command1(0)

    // A label of yellow lettering on the background, placed in twips, in the hand of the words
    // painted on the pictures and ringed like them, so it reads on a pale sky as on a dark wall.
    Lettering* add_label(const QString& name, int left, int top, int width, int height, qreal pixels,
                         Qt::Alignment align);
    void centre_on_owner();

signals:
    // The title bar's close button.
    void closeRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace trevonia
