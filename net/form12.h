#pragma once
// The invitation: the friends' e-mail addresses for a new network game.
#include "net/note_window.h"

#include <QLineEdit>

class QTimer;

namespace trevonia {

class Lettering;

// An e-mail box: it shows the grey placeholder until the player clicks into it, which empties it and turns
// its text black. Typing over the placeholder does the same, so a box that got the focus by the keyboard
// never mixes the two.
class AddressBox : public QLineEdit {
    Q_OBJECT
public:
    explicit AddressBox(QWidget* parent = nullptr);

    void show_placeholder();
    QColor textColour() const { return colour_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void set_colour(const QColor& colour);
    void empty_black();

    QColor colour_;
};

class Form12 : public NoteWindow {
    Q_OBJECT
public:
    explicit Form12(QWidget* owner);

    // Caption, instruction and boxes for a game type; both boxes back to the placeholder, Command1 asleep.
    void prepare(int gameType);
    // Timer1 at 100 ms, from now on; the button follows the boxes at once.
    void start_checks();
    void Timer1_Timer();

    Lettering* Label2 = nullptr;
    AddressBox* Text1 = nullptr;
    AddressBox* Text2 = nullptr;
    QTimer* Timer1 = nullptr;

private:
    int gameType_ = 0;
};

} // namespace trevonia
