// Every picture the windows load is in the resources, at its documented size, and renders.
#include "ui/pictures.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTest>
#include <QXmlStreamReader>

using namespace trevonia;

namespace {

// The <text> elements of a picture, in order, each with its attributes.
struct SvgText {
    QString text;
    QXmlStreamAttributes attributes;
};

// Returns an empty list when the file cannot be opened. The attributes are taken before
// readElementText moves the reader past the element's end tag.
QList<SvgText> texts_of(const QString& name)
{
    QFile file(picture_path(name));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QList<SvgText> out;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("text")) {
            SvgText t;
            t.attributes = xml.attributes();
            t.text = xml.readElementText();
            out << t;
        }
    return out;
}

// The near-white pixels of a balloon: its sign, and the glints every balloon shares.
QList<QPoint> white_marks(const QString& name, int size)
{
    // The balloon is rendered at the given square size. A pixel counts as a mark when it is nearly
    // opaque (alpha above 200) and all three channels are above 215.
    const QImage image = picture(name, QSize(size, size)).toImage();
    QList<QPoint> marks;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 200 && qMin(c.red(), qMin(c.green(), c.blue())) > 215) marks << QPoint(x, y);
        }
    return marks;
}

} // namespace

class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    void picture_sizes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        auto add = [](const char* name, int w, int h) {
            QTest::newRow(name) << QString::fromLatin1(name) << QSize(w, h);
        };
        add("wall", 800, 600);
        for (const char* b : {"balloon_red", "balloon_blue", "balloon_green"})
            add(b, 512, 512);
        add("plank", 800, 80);
        add("scroll", 140, 39);
        add("decor_left", 112, 104);
        add("decor_right", 104, 72);
        for (const char* b : {"btn_yes", "btn_yes_lit", "btn_no", "btn_no_lit", "btn_next", "btn_next_lit",
                              "btn_back", "btn_back_lit", "btn_delete", "btn_delete_lit"})
            add(b, 81, 33);
        add("rules", 600, 450);
        add("credits", 640, 480);
        add("cursor_hand", 32, 32);
        for (const char* b : {"defeat", "victory", "finished", "draw"})
            add(b, 413, 344);
        add("records_banner", 375, 30);
        add("records", 570, 450);
        for (const char* b : {"sub_normal", "sub_internet", "sub_vembo"})
            add(b, 200, 40);
        add("options", 152, 184);
        add("glow", 100, 100);
        for (const char* b : {"pop_red", "pop_blue", "pop_green"})
            add(b, 100, 100);
    }

    void picture_sizes()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QVERIFY2(picture_exists(name), qPrintable(picture_path(name)));
        QSvgRenderer svg(picture_path(name));
        QVERIFY(svg.isValid());
        // defaultSize comes from the picture's own declared size, so this checks the documented
        // dimensions rather than a rendering.
        QCOMPARE(svg.defaultSize(), size);
    }

    // Whoever cannot tell red from green tells the balloons by their signs, on the board (49 px) and
    // on the scroll of previews (33 px).
    void balloons_carry_signs_of_their_own_data()
    {
        // The two sizes at which balloons are drawn: board cells and previews.
        QTest::addColumn<int>("size");
        QTest::newRow("cell") << 49;
        QTest::newRow("preview") << 33;
    }

    void balloons_carry_signs_of_their_own()
    {
        QFETCH(int, size);
        const QStringList names = {QStringLiteral("balloon_red"), QStringLiteral("balloon_green"),
                                   QStringLiteral("balloon_blue")};
        QList<QSet<QPoint>> marks;
        for (const QString& name : names) {
            const QList<QPoint> m = white_marks(name, size);
            marks << QSet<QPoint>(m.begin(), m.end());
            // Each balloon needs a minimum amount of white: at 49 px that is 2401/60 = 40 pixels,
            // at 33 px 1089/60 = 18.
            QVERIFY2(marks.back().size() >= size * size / 60, qPrintable(name));
        }
        for (int a = 0; a < 3; ++a)
            for (int b = a + 1; b < 3; ++b) {
                // What one sign covers and the other does not: a good part of either.
                const QSet<QPoint> onlyA = QSet<QPoint>(marks[a]).subtract(marks[b]);
                const QSet<QPoint> onlyB = QSet<QPoint>(marks[b]).subtract(marks[a]);
                const int differing = onlyA.size() + onlyB.size();
                // The pixels in one set but not the other must be at least a quarter of the
                // smaller set: with 100 and 120 marks, at least 25 must differ.
                QVERIFY2(differing * 4 >= qMin(marks[a].size(), marks[b].size()),
                         qPrintable(names[a] + " / " + names[b]));
            }
    }

    // The rules window shows the game's rules as written, word for word.
    void rules_picture_carries_the_rules()
    {
        QStringList words;
        for (const SvgText& t : texts_of(QStringLiteral("rules")))
            words << t.text.simplified();
        QCOMPARE(
            words.join(' '),
            QStringLiteral("Задача гравця – пересуваючи по одній кульці добитися розташування кульок одного "
                           "кольору в ряд. Чим більше кульок побудовано, тим більше балів отримає гравець. В "
                           "гру можна грати у двох, у трьох, на одному ПК або через мережу Інтернет. Також "
                           "можна грати у режимі vembo-гра!"));
    }

    // Each link of the credits is underlined from the first letter of its words to the last.
    void credit_links_are_underlined_to_their_words()
    {
        QFile file(picture_path(QStringLiteral("credits")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString svg = QString::fromUtf8(file.readAll());
        for (const QString& link : {QStringLiteral("Написати нам"), QStringLiteral("Сайт гри")}) {
            // The captures are the text's x, its font size, and the start and end x of the
            // horizontal underline path, which must follow the text element directly.
            const QRegularExpression pattern(
                QStringLiteral("<text x=\"([0-9.]+)\"[^>]*font-size=\"([0-9.]+)\"[^>]*>") +
                QRegularExpression::escape(link) +
                QStringLiteral("</text>\\s*<path d=\"M([0-9.]+) [0-9.]+H([0-9.]+)\""));
            const QRegularExpressionMatch m = pattern.match(svg);
            QVERIFY2(m.hasMatch(), qPrintable(link));
            QFont font(QStringLiteral("DejaVu Serif"));
            font.setBold(true);
            // The underline is measured against the link's width in the same bold serif font, at
            // the picture's font size in pixels.
            font.setPixelSize(m.captured(2).toInt());
            const qreal words = QFontMetricsF(font).horizontalAdvance(link);
            const qreal centre = m.captured(1).toDouble();
            const qreal from = m.captured(3).toDouble(), to = m.captured(4).toDouble();
            // The underline may differ from the words' width by up to 3 px.
            QVERIFY2(
                qAbs((to - from) - words) <= 3,
                qPrintable(
                    QStringLiteral("%1: %2 px under %3 px of words").arg(link).arg(to - from).arg(words)));
            // The text's x is treated as its centre, and the underline's midpoint must lie within
            // 1 px of it.
            QVERIFY(qAbs((from + to) / 2 - centre) <= 1);
        }
    }

    void pictures_without_a_fixed_size_render_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* n : {"title", "prompt_new_user", "prompt_enter_name", "prompt_choose_name", "icon"})
            QTest::newRow(n) << QString::fromLatin1(n);
    }

    void pictures_without_a_fixed_size_render()
    {
        QFETCH(QString, name);
        QVERIFY2(picture_exists(name), qPrintable(picture_path(name)));
        // Something is drawn: not every pixel is transparent.
        const QImage image = picture(name, QSize(120, 90)).toImage();
        bool drawn = false;
        for (int y = 0; y < image.height() && !drawn; y += 3)
            for (int x = 0; x < image.width() && !drawn; x += 3)
                drawn = qAlpha(image.pixel(x, y)) > 0;
        QVERIFY(drawn);
    }
};

QTEST_MAIN(PicturesTest)
#include "test_pictures.moc"
