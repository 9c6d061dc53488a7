/*
 * Builds one of the four result windows by kind and fills it from an Outcome. The constructor
 * picks the window's look and creates only the widgets its kind uses, so fill and showEvent test
 * each pointer before touching it. On a victory, fill sets the banner's visibility and showEvent
 * starts it blinking.
 */
#include "outcome/result_form.h"

#include "ui/twips.h"

#include <QTimer>

namespace trevonia {

namespace {

// The pictures are 344 px high, and their "Набрані бали:" sits on this line; the score goes on it too.
constexpr int PictureHeight = 344;
constexpr int ScoreLine = 262;
constexpr qreal ScorePixels = 28;
constexpr qreal RowPixels = 18;

struct Look {
    const char* name;
    const char* caption;
    int width, height;
    const char* background;
};

// Any kind but the first three, None included, gets the draw look.
Look look_of(ResultKind kind)
{
    switch (kind) {
    case ResultKind::Defeat:
        return {"Form6", "Поразка!", 6180, 5160, "defeat"};
    case ResultKind::Victory:
        return {"Form7", "Перемога!", 6195, 5130, "victory"};
    case ResultKind::Finished:
        return {"Form8", "Гру завершено", 6165, 5100, "finished"};
    default:
        return {"Form9", "Нічия", 6165, 5130, "draw"};
    }
}

} // namespace

ResultForm::ResultForm(ResultKind kind, QWidget* owner)
    : SmallWindow(QString::fromLatin1(look_of(kind).name), QString::fromUtf8(look_of(kind).caption),
                  look_of(kind).width, look_of(kind).height, QString::fromLatin1(look_of(kind).background),
                  owner),
      kind_(kind)
{
    Command1->setTwips(2520, 4440, 1215, 495);
    connect(Command1, &QAbstractButton::clicked, this, &ResultForm::next);

    if (kind == ResultKind::Defeat || kind == ResultKind::Victory) {
        constexpr int Top = 3600;
        Label1 = add_label(QStringLiteral("Label1"), 3840, Top, 1935, kind == ResultKind::Defeat ? 735 : 615,
                           ScorePixels, Qt::AlignRight);
        // The picture is stretched to the window, so its line moves with the window's height.
        Label1->setBaseline(qRound(ScoreLine * qreal(height()) / PictureHeight) - twips(Top));
    } else {
        // Three rows 480 twips apart, each a left-aligned name and a right-aligned score; label r
        // + 3 holds row r's score.
        for (int r = 0; r < 3; ++r) {
            Labels[r] = add_label(QStringLiteral("Label1_%1").arg(r), 120, 2760 + 480 * r, 4695, 375,
                                  RowPixels, Qt::AlignLeft);
            Labels[r + 3] = add_label(QStringLiteral("Label1_%1").arg(r + 3), 4920, 2760 + 480 * r, 1095, 375,
                                      RowPixels, Qt::AlignRight);
        }
    }
    if (kind == ResultKind::Victory) {
        Image1 = new PictureBox(this);
        Image1->setObjectName(QStringLiteral("Image1"));
        Image1->setTwips(480, 2880, 5295, 495);
        Image1->setPicture(QStringLiteral("records_banner"));
        Image1->hide();
        Timer1 = new QTimer(this);
        Timer1->setInterval(500);
        // Each timeout flips the banner, so it blinks with a one-second period.
        connect(Timer1, &QTimer::timeout, this, [this] { Image1->setVisible(!Image1->isVisible()); });
    }
}

void ResultForm::fill(const Outcome& outcome, int players)
{
    if (Label1) Label1->setText(QString::number(outcome.shownScore));
    if (Image1) {
        // The timer stops here and only showEvent starts it again, so the banner blinks only once
        // the window is shown.
        Timer1->stop();
        Image1->setVisible(outcome.banner);
    }
    if (Labels[0]) {
        // Rows beyond the outcome's keep their earlier text; with two players the third row is
        // hidden anyway.
        for (int r = 0; r < 3 && r < outcome.rows.size(); ++r) {
            Labels[r]->setText(outcome.rows[r].name);
            Labels[r + 3]->setText(QString::number(outcome.rows[r].score));
        }
        Labels[2]->setVisible(players == 3);
        Labels[5]->setVisible(players == 3);
    }
}

void ResultForm::showEvent(QShowEvent* event)
{
    Hover::HoverSoundPlayed = false;
    if (Image1 && Image1->isVisible()) Timer1->start();
    SmallWindow::showEvent(event);
}

} // namespace trevonia
