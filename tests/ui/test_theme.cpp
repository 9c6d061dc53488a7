// The stock controls that stand on the art wear the game's materials instead of the stock grey and
// white, and their words still read on them.
#include "../support/contrast.h"
#include "ui/theme.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace trevonia;

class ThemeTest : public QObject {
    Q_OBJECT

private slots:
    // The theme is applied once to the whole application, before any control is created.
    void initTestCase() { apply_theme(*qApp); }

    void controls_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"button", "field", "list", "message"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }

    void controls()
    {
        QFETCH(QString, kind);
        // owner is the top-level widget that is shown and grabbed; words may be a child inside it,
        // as in the message box.
        std::unique_ptr<QWidget> owner;
        QWidget* words = nullptr; // the part that carries the words
        if (kind == QLatin1String("button")) {
            owner = std::make_unique<QPushButton>(QStringLiteral("Пропустити хід"));
            owner->resize(113, 41);
            words = owner.get();
        } else if (kind == QLatin1String("field")) {
            auto* field = new QLineEdit(QStringLiteral("Оксана"));
            field->resize(393, 33);
            owner.reset(field);
            words = field;
        } else if (kind == QLatin1String("list")) {
            auto* list = new QComboBox;
            list->addItem(QStringLiteral("Тарас (13.12.2026,05:30)"));
            list->resize(393, 33);
            owner.reset(list);
            words = list;
        } else {
            auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Увага!"),
                                        QStringLiteral("Неможливо завантажити результати!"), QMessageBox::Ok);
            owner.reset(box);
            // The message box's text label is found by its Qt object name.
            words = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            QVERIFY(words);
        }
        owner->show();
        QVERIFY(QTest::qWaitForWindowExposed(owner.get()));
        const QImage image = owner->grab().toImage();
        const qreal dpr = image.devicePixelRatio();
        // The grab is in device pixels, so the text area's position and size are scaled by the
        // device pixel ratio.
        const QRect area(words->mapTo(owner.get(), QPoint(0, 0)) * dpr, words->size() * dpr);
        // Stone, parchment and wood are all warm; the stock greys and white are not.
        const QColor paper = paper_colour(image, area.adjusted(3, 3, -3, -3));
        // A warm surface has red at least 8 above blue; the stock grey and white have the two
        // equal.
        QVERIFY2(paper.red() - paper.blue() >= 8, qPrintable(paper.name()));
        const double ink = ink_contrast(image, area.adjusted(3, 3, -3, -3));
        // 4.5 is the contrast the words must reach against the surface behind them.
        QVERIFY2(ink >= 4.5, qPrintable(QString::number(ink)));
    }
};

QTEST_MAIN(ThemeTest)
#include "test_theme.moc"
