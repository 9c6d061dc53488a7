// Words on pictures: a text too long for its place ends in "…" after a whole letter and leaves no
// ink past its box; plates keep the colours they were given.
#include "ui/lettering.h"

#include <QTest>

using namespace trevonia;

namespace {

enum class Style { Outlined, Plated };

void dress(Lettering& label, Style style)
{
    if (style == Style::Outlined) {
        label.setFont(lettering_font(18));
        label.setOutlined(LetteringFill, LetteringOutline);
    } else {
        QFont font(QStringLiteral("DejaVu Serif"));
        font.setBold(true);
        font.setPointSizeF(10);
        label.setFont(font);
        label.setPlated(Qt::blue, Qt::white, QColor(78, 45, 18));
    }
}

// The rightmost column holding a pixel of the letters' own colour.
int last_ink_column(const QImage& image, const QColor& ink)
{
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = 0; y < image.height(); ++y) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - ink.red()) + qAbs(c.green() - ink.green()) + qAbs(c.blue() - ink.blue()) < 40)
                return x;
        }
    return -1;
}

} // namespace

Q_DECLARE_METATYPE(Style)

class LetteringTest : public QObject {
    Q_OBJECT

private slots:
    void elision_data()
    {
        QTest::addColumn<Style>("style");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("cut");
        for (Style style : {Style::Outlined, Style::Plated}) {
            const char* tag = style == Style::Outlined ? "outlined" : "plated";
            QTest::addRow("%s, short", tag) << style << QStringLiteral("Оксана") << false;
            QTest::addRow("%s, long", tag)
                << style << QStringLiteral("Ґанна Квітка-Основ'яненко з Великого Полтавського краю") << true;
            // Every second code point a combining accent: a cut between the two would leave a bare letter.
            QTest::addRow("%s, accents", tag)
                << style << QString(QStringLiteral("на\u0301")).repeated(30) << true;
            // Letters outside the basic plane are two code units each.
            QTest::addRow("%s, surrogates", tag)
                << style << QString(QStringLiteral("\U0001D4D0б")).repeated(30) << true;
        }
    }

    void elision()
    {
        QFETCH(Style, style);
        QFETCH(QString, text);
        QFETCH(bool, cut);
        QWidget parent;
        parent.resize(400, 60);
        auto* label = new Lettering(&parent);
        dress(*label, style);
        label->place(QRect(20, 15, 200, 25));
        label->setText(text);

        const QString shown = label->shownText();
        QCOMPARE(shown.endsWith(QChar(0x2026)), cut);
        QVERIFY(label->fontMetrics().horizontalAdvance(shown) <= label->textRect().width());
        if (!cut) {
            QCOMPARE(shown, text);
            return;
        }
        const QString kept = shown.chopped(1);
        QVERIFY(text.startsWith(kept));
        QVERIFY(!kept.isEmpty());
        QVERIFY(!kept.back().isHighSurrogate());
        QVERIFY(!text.at(kept.size()).isMark());
        QVERIFY(!text.at(kept.size()).isLowSurrogate());

        // The letters stop inside the box; only the rim may reach past it.
        parent.show();
        const QImage image = label->grab().toImage();
        const int boxRight = label->mapFromParent(label->box().topRight()).x() * image.devicePixelRatio();
        QVERIFY(last_ink_column(image, label->fill()) <= boxRight);
    }

    void plates_keep_their_colours()
    {
        Lettering label;
        label.setPlated(QColor(128, 128, 128), QColor(192, 192, 192), QColor(38, 38, 38));
        QCOMPARE(label.palette().color(QPalette::WindowText), QColor(128, 128, 128));
        QCOMPARE(label.palette().color(QPalette::Window), QColor(192, 192, 192));
        QVERIFY(label.plated());
        QVERIFY(!label.outline().isValid());
        label.place(QRect(10, 10, 100, 21));
        label.resize(100, 21);
        const QImage image = label.grab().toImage();
        // The plate's own colour fills its middle, where no letter is.
        QCOMPARE(image.pixelColor(image.width() - 8, image.height() / 2), QColor(192, 192, 192));
    }

    // Outlined words may reach past their box by the rim and a hand's tall capitals; the box stays put.
    void outlined_words_keep_their_box()
    {
        QWidget parent;
        auto* label = new Lettering(&parent);
        label->setFont(lettering_font(28));
        label->setOutlined(LetteringFill, LetteringOutline);
        label->place(QRect(256, 240, 129, 41));
        QCOMPARE(label->box(), QRect(256, 240, 129, 41));
        QVERIFY(label->geometry().contains(label->box()));
        label->setFont(lettering_font(16));
        QCOMPARE(label->box(), QRect(256, 240, 129, 41));
        QVERIFY(label->geometry().contains(label->box()));
    }
};

QTEST_MAIN(LetteringTest)
#include "test_lettering.moc"
