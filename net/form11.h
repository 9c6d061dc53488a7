#pragma once
// The choice of a network game of several players: invite friends to a new game, or join one.
#include "net/note_window.h"

namespace trevonia {

class Form11 : public NoteWindow {
    Q_OBJECT
public:
    explicit Form11(QWidget* owner);

    // Command1 "Запросити" is the small window's own button; Command2 "Приєднатися" stands beside it.
    PictureButton* Command2 = nullptr;
};

} // namespace trevonia
