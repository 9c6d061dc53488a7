// Every picture the windows load is in the resources, at its documented size, and renders.
#include "ui/pictures.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>

using namespace trevonia;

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
    }

    void picture_sizes()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QVERIFY2(picture_exists(name), qPrintable(picture_path(name)));
        QSvgRenderer svg(picture_path(name));
        QVERIFY(svg.isValid());
        QCOMPARE(svg.defaultSize(), size);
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
