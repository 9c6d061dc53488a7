// The options window: a note on the stone rather than a bare grey box, its words readable on it.
#include "../support/contrast.h"
#include "shell/form3.h"
#include "ui/theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace trevonia;

class OptionsLookTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { apply_theme(*qApp); }

    void switches_read_on_the_note()
    {
        Options options;
        Form3 form(options);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QImage image = form.grab().toImage();
        const qreal dpr = image.devicePixelRatio();
        auto area_of = [&](QWidget* w) {
            return QRect(w->mapTo(&form, QPoint(0, 0)) * dpr, w->size() * dpr);
        };

        // Parchment under the switches, not the stock window grey.
        const QColor paper = paper_colour(image, area_of(form.Frame3));
        QVERIFY2(paper.red() - paper.blue() >= 8, qPrintable(paper.name()));

        const QList<QWidget*> worded = {form.Option2[0], form.Option2[1], form.Check1[0], form.Check1[1],
                                        form.Command1};
        for (QWidget* w : worded) {
            const double ink = ink_contrast(image, area_of(w));
            QVERIFY2(ink >= 4.5, qPrintable(QStringLiteral("%1: %2:1").arg(w->objectName()).arg(ink)));
        }
        // The group titles stand above their frames.
        for (QGroupBox* frame : {form.Frame2, form.Frame3}) {
            const QRect title = area_of(frame).adjusted(0, 0, 0, -(frame->height() - 12) * dpr);
            const double ink = ink_contrast(image, title);
            QVERIFY2(ink >= 4.5, qPrintable(QStringLiteral("%1: %2:1").arg(frame->objectName()).arg(ink)));
        }
    }
};

QTEST_MAIN(OptionsLookTest)
#include "test_options_look.moc"
