#pragma once
// The four result windows: defeat (Form6), victory (Form7), game finished (Form8) and draw (Form9).
#include "outcome/outcome.h"
#include "ui/small_window.h"

#include <array>

class QTimer;

namespace trevonia {

class ResultForm : public SmallWindow {
    Q_OBJECT
public:
    ResultForm(ResultKind kind, QWidget* owner);

    ResultKind kind() const { return kind_; }
    void fill(const Outcome& outcome, int players);

    Lettering* Label1 = nullptr;        // defeat and victory: the score
    std::array<Lettering*, 6> Labels{}; // game finished and draw: names 0..2, scores 3..5
    PictureBox* Image1 = nullptr;       // victory: the records banner
    QTimer* Timer1 = nullptr;           // victory: blinks the banner

signals:
    void next(); // the Далі button

protected:
    void showEvent(QShowEvent* event) override;

private:
    ResultKind kind_;
};

} // namespace trevonia
