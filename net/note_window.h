#pragma once
// The look of the network game's small windows: a note nailed to the stone with the words on it, wide
// stone buttons under the hover rule, boxes on the wall below. They belong to the game window but are not
// its children, so disabling the game window while one of them is open leaves them working.
#include "ui/small_window.h"

#include <QPointer>

class QLabel;

namespace trevonia {
class Lettering;
}

namespace trevonia {

class NoteWindow : public SmallWindow {
    Q_OBJECT
public:
    NoteWindow(const QString& name, const QString& caption, int widthTwips, int heightTwips,
               const QString& background, QWidget* owner);

    QLabel* Label1 = nullptr; // the words on the note

    // Shows the window centred over the game window, in front, with the focus.
    void open_over_owner();

signals:
    void activated();

protected:
    // A wide stone button with the word of `face` ("btn_invite" ...), placed in twips.
    PictureButton* wide_button(PictureButton* button, const QString& face, const QString& word, int left,
                               int top);
    // The prompt over the box below the note, in the start window's hand.
    Lettering* prompt(const QString& text);
    bool event(QEvent* event) override;

private:
    QPointer<QWidget> owner_;
};

// The pale hand of the start window's prompts, ringed dark so it reads on the stone.
inline const QColor PromptFill{0xf6, 0xe9, 0xc6};
inline const QColor PromptOutline{0x1a, 0x10, 0x08};

// Width and height of the wide stone buttons, in twips.
constexpr int WideButtonWidth = 2250;
constexpr int WideButtonHeight = 495;

} // namespace trevonia
