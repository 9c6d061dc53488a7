#pragma once
// Stone-slab picture buttons that light up under the mouse and click once per visit,
// and the window background that puts them out again.
#include "ui/picture_box.h"

#include <QAbstractButton>
#include <functional>

namespace trevonia {

// The program-wide hover state: true once the click has sounded for the button under the mouse.
struct Hover {
    static bool HoverSoundPlayed;
    // Plays the hover click (blank.wav through Play_Sound); set by the program, empty in tests.
    static std::function<void()> play_click;
};

class PictureButton : public QAbstractButton {
    Q_OBJECT
public:
    // Picture names of the normal and the lit face, e.g. "btn_next" and "btn_next_lit".
    PictureButton(const QString& normal, const QString& lit, QWidget* parent = nullptr);

    void setFaces(const QString& normal, const QString& lit);
    void setTwips(int left, int top, int width, int height);
    bool isLit() const { return lit_; }
    const QString& currentFace() const { return lit_ ? litFace_ : normalFace_; }
    // The mouse is over the button: light up, and click unless already clicked this visit. A disabled
    // button is faded and takes no part in the rule.
    void hoverOn();
    void putOut();

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString normalFace_, litFace_;
    bool lit_ = false;
};

// A window's background picture: moving over it puts out every button of the window.
class PictureBackground : public PictureBox {
    Q_OBJECT
public:
    explicit PictureBackground(QWidget* parent = nullptr);

signals:
    void hovered();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
};

// Puts out the window's buttons and clears the hover flag when the mouse crosses the background.
void connect_hover(PictureBackground* background, const QList<PictureButton*>& buttons);

} // namespace trevonia
