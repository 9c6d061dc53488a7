#pragma once
// Message and input boxes as the game logic sees them. The game shows real boxes; tests answer
// from a script, so no test ever waits on a modal box.
#include <QString>

namespace trevonia {

// The answer to the box that asks for another player's name.
struct PlayerChoice {
    QString name;          // as typed; empty when cancelled or when the computer was chosen
    bool computer = false; // the «Комп'ютер» button
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A Yes/No question titled "Увага!"; true for Yes.
    virtual bool ask_yes_no(const QString& text) = 0;
    // An input box titled "Увага!" with an empty default; an empty text when cancelled.
    virtual QString ask_text(const QString& prompt) = 0;
    // The same box for another local player's name, with a «Комп'ютер» button beside the name.
    virtual PlayerChoice ask_player_or_computer(const QString& prompt) = 0;
    // A message titled "Увага!": two lines, the trouble and what to do about it.
    virtual void warn(const QString& line1, const QString& line2) = 0;
    // A message titled "Увага!" that reports news rather than trouble; the third line may be empty.
    virtual void inform(const QString& line1, const QString& line2, const QString& line3 = {}) = 0;
};

} // namespace trevonia
