#pragma once
// The game's real message and input boxes, over whichever game window is active.
#include "ui/dialogs.h"

namespace trevonia {

class BoxDialogs : public Dialogs {
public:
    bool ask_yes_no(const QString& text) override;
    QString ask_text(const QString& prompt) override;
    PlayerChoice ask_player_or_computer(const QString& prompt) override;
    void warn(const QString& line1, const QString& line2) override;
    void inform(const QString& line1, const QString& line2, const QString& line3 = {}) override;
};

} // namespace trevonia
