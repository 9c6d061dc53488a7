#pragma once
// The site account window: the login and password of the rated games' site.
#include "net/note_window.h"

#include <QLineEdit>

class QTimer;

namespace trevonia {

class Lettering;

// A box of the account window: a click into it empties it and turns its text black, so a login or
// password is always typed whole.
class AccountBox : public QLineEdit {
    Q_OBJECT
public:
    explicit AccountBox(QWidget* parent = nullptr);
    // Every typed character shows as "*".
    void mask();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void set_look(const QColor& colour);
};

class Form14 : public NoteWindow {
    Q_OBJECT
public:
    explicit Form14(QWidget* owner);

    // Captions and words from SiteHost, read afresh; the boxes take the texts given, Command1 follows them.
    void prepare(const QString& login, const QString& password);
    // Timer1 at 100 ms, from now on; the button follows the boxes at once.
    void start_checks();
    void Timer1_Timer();

    Lettering* Label3 = nullptr;
    Lettering* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    AccountBox* Text1 = nullptr;       // login
    AccountBox* Text2 = nullptr;       // password
    PictureButton* Command2 = nullptr; // "Відмінити"
    QTimer* Timer1 = nullptr;
};

} // namespace trevonia
