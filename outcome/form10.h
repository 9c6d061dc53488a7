#pragma once
// The records window: ten best players of one table, with its blinking subtitle.
#include "outcome/records_text.h"
#include "ui/small_window.h"

#include <array>

class QTimer;

namespace trevonia {

class Form10 : public SmallWindow {
    Q_OBJECT
public:
    explicit Form10(QWidget* owner);

    // Fills the rows; kind 0 normal, 1 Internet, 2 rated.
    void Show_Records(const QList<RecordRow>& rows, int kind);

    std::array<Lettering*, 10> LblName{};
    std::array<Lettering*, 10> LblScore{};
    PictureBox* Image1 = nullptr;
    QTimer* Timer1 = nullptr;

signals:
    void closed(); // by the button or the title bar

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace trevonia
