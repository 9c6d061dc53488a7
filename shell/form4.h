#pragma once
// The rules window: the rules drawn on a brick wall, and Далі.
#include "ui/small_window.h"

namespace trevonia {

class Form4 : public SmallWindow {
    Q_OBJECT
public:
    explicit Form4(QWidget* owner = nullptr);
};

} // namespace trevonia
