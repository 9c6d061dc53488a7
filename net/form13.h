#pragma once
// Joining a network game with the code from the invitation mail.
#include "net/note_window.h"

class QLineEdit;
class QTimer;

namespace trevonia {

class Lettering;

class Form13 : public NoteWindow {
    Q_OBJECT
public:
    explicit Form13(QWidget* owner);

    // Caption for a game type; the code box emptied, Command1 asleep.
    void prepare(int gameType);
    // Timer1 at 100 ms, from now on; the button follows the box at once.
    void start_checks();
    void Timer1_Timer();

    Lettering* Label2 = nullptr;
    QLineEdit* Text1 = nullptr; // takes what is typed in capitals, as codes are written
    QTimer* Timer1 = nullptr;
};

} // namespace trevonia
