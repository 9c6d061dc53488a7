/*
 * The records window holds ten rows of name and score labels and a subtitle picture. While it is
 * shown, Timer1 flips the picture's visibility every 500 ms. The button and the title bar both
 * stop the timer and then emit closed.
 */
#include "outcome/form10.h"

#include <QTimer>

namespace trevonia {

Form10::Form10(QWidget* owner)
    : SmallWindow(QStringLiteral("Form10"), QStringLiteral("Рекорди"), 8550, 6720, QStringLiteral("records"),
                  owner)
{
    for (int i = 0; i < 10; ++i) {
        // Rows start 2160 twips down and are spaced 360 twips apart.
        LblName[i] =
            add_label(QStringLiteral("LblName_%1").arg(i), 240, 2160 + 360 * i, 6885, 375, 17, Qt::AlignLeft);
        LblScore[i] = add_label(QStringLiteral("LblScore_%1").arg(i), 7080, 2160 + 360 * i, 1215, 375, 16,
                                Qt::AlignRight);
    }
    Image1 = new PictureBox(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setTwips(2760, 1320, 3000, 600);
    Command1->setTwips(3720, 6000, 1215, 495);
    Timer1 = new QTimer(this);
    connect(Timer1, &QTimer::timeout, this, [this] { Image1->setVisible(!Image1->isVisible()); });
    connect(Command1, &QAbstractButton::clicked, this, [this] {
        // The timer is stopped before closed is emitted, so the blinking ends with the window.
        Timer1->stop();
        emit closed();
    });
    connect(this, &SmallWindow::closeRequested, this, [this] {
        Timer1->stop();
        emit closed();
    });
}

void Form10::Show_Records(const QList<RecordRow>& rows, int kind)
{
    for (int i = 0; i < 10; ++i) {
        // With fewer than ten rows, the rest are filled from a default RecordRow and still shown
        // with their numbers.
        const RecordRow row = i < rows.size() ? rows[i] : RecordRow{};
        LblName[i]->setText(QStringLiteral(" %1. %2").arg(i + 1).arg(row.name));
        LblScore[i]->setText(QString::number(row.score));
    }
    static const char* const subtitles[] = {"sub_normal", "sub_internet", "sub_vembo"};
    // qBound clamps kind: 5 gives "sub_vembo", and -1 gives "sub_normal".
    Image1->setPicture(QString::fromLatin1(subtitles[qBound(0, kind, 2)]));
    Image1->show();
}

void Form10::showEvent(QShowEvent* event)
{
    // The timer is restarted on every show, because closing the window stops it.
    Timer1->setInterval(500);
    Timer1->start();
    SmallWindow::showEvent(event);
}

} // namespace trevonia
