// The words laid on the result and records pictures: readable on whatever part of the picture lies
// behind them, the score on the line of the painted "Набрані бали:", long names cut with "…".
#include "../support/contrast.h"
#include "outcome/form10.h"
#include "outcome/result_form.h"
#include "ui/lettering.h"
#include "ui/pictures.h"

#include <QTest>
#include <memory>

using namespace trevonia;

namespace {

const QString LongName = QStringLiteral("Ґанна Квітка-Основ'яненко з Великого Полтавського краю");

// A window of each kind, filled as a game would leave it.
std::unique_ptr<SmallWindow> filled_window(int kind)
{
    if (kind == 10) {
        auto records = std::make_unique<Form10>(nullptr);
        QList<RecordRow> rows;
        for (int i = 0; i < 10; ++i)
            rows << RecordRow{QStringLiteral("Гравець %1").arg(i + 1), 32000 - 1000 * i};
        rows[4].name = LongName;
        records->Show_Records(rows, 0);
        return records;
    }
    auto form = std::make_unique<ResultForm>(static_cast<ResultKind>(kind), nullptr);
    Outcome outcome;
    outcome.window = static_cast<ResultKind>(kind);
    outcome.shownScore = 32767;
    outcome.rows = {{QStringLiteral("1. Оксана"), 32767},
                    {QStringLiteral("2. ") + LongName, 120},
                    {QStringLiteral("3. Тарас"), -20}};
    form->fill(outcome, 3);
    return form;
}

} // namespace

class ResultLetteringTest : public QObject {
    Q_OBJECT

private slots:
    void every_label_reads_against_its_picture_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("defeat") << 6;
        QTest::newRow("victory") << 7;
        QTest::newRow("game finished") << 8;
        QTest::newRow("draw") << 9;
        QTest::newRow("records") << 10;
    }

    // Each label reaches 4.5:1 against every pixel of the picture it may cover: through its fill where
    // the picture is dark, through its rim where it is pale, and the fill against the rim.
    void every_label_reads_against_its_picture()
    {
        QFETCH(int, kind);
        const auto window = filled_window(kind);
        const QImage back = picture(window->Background->pictureName(), window->size()).toImage();
        const auto labels = window->findChildren<Lettering*>();
        QVERIFY(!labels.isEmpty());
        for (Lettering* label : labels) {
            if (!label->isVisibleTo(window.get())) continue;
            const double worst = worst_contrast(back, label->geometry(), label->fill(), label->outline());
            QVERIFY2(worst >= 4.5,
                     qPrintable(QStringLiteral("%1: %2:1").arg(label->objectName()).arg(worst)));
            if (label->outline().isValid()) QVERIFY(contrast(label->fill(), label->outline()) >= 4.5);
        }
    }

    void long_names_end_in_an_ellipsis_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("game finished") << 8;
        QTest::newRow("draw") << 9;
        QTest::newRow("records") << 10;
    }

    void long_names_end_in_an_ellipsis()
    {
        QFETCH(int, kind);
        const auto window = filled_window(kind);
        int found = 0;
        for (Lettering* label : window->findChildren<Lettering*>()) {
            if (!label->text().contains(LongName)) continue;
            ++found;
            const QString shown = label->shownText();
            QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
            QVERIFY(label->text().startsWith(shown.chopped(1)));
            QVERIFY(label->fontMetrics().horizontalAdvance(shown) <= label->box().width());
        }
        QCOMPARE(found, 1);
    }

    // The scores stay whole: the biggest and the smallest a game can give fit their boxes.
    void scores_are_never_cut()
    {
        for (int kind : {6, 7, 8, 9, 10}) {
            const auto window = filled_window(kind);
            for (Lettering* label : window->findChildren<Lettering*>())
                if (label->alignment() & Qt::AlignRight) QCOMPARE(label->shownText(), label->text());
        }
    }

    // The score sits on the line of the painted "Набрані бали:", in the same hand: the pictures are
    // 344 px high with that line at 262, and stretch to the window.
    void score_sits_on_the_line_of_its_heading_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("defeat") << 6;
        QTest::newRow("victory") << 7;
    }

    void score_sits_on_the_line_of_its_heading()
    {
        QFETCH(int, kind);
        ResultForm form(static_cast<ResultKind>(kind), nullptr);
        const int line = qRound(262.0 * form.height() / 344);
        QCOMPARE(form.Label1->box().top() + form.Label1->baseline(), line);
        QCOMPARE(form.Label1->font().family(), QStringLiteral("Steve"));
        // Its box stays where the window's design puts it.
        QCOMPARE(form.Label1->box().topLeft(), QPoint(256, 240));
    }
};

QTEST_MAIN(ResultLetteringTest)
#include "test_result_lettering.moc"
