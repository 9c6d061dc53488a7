// The hover rule: a button lights up and clicks once per visit; the background puts it out.
#include "../support/window_helpers.h"
#include "ui/small_window.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

using namespace trevonia;

namespace {

} // namespace

// The hover tests replace Hover::play_click with a counter and reset the shared
// Hover::HoverSoundPlayed flag first, so each test's count is independent of the tests run before
// it.
class PictureButtonTest : public QObject {
    Q_OBJECT

private slots:
    void one_click_per_visit()
    {
        int clicks = 0;
        // The lambda captures the local clicks by reference, which is why play_click is set back
        // to nullptr before the test returns.
        Hover::play_click = [&] { ++clicks; };
        Hover::HoverSoundPlayed = false;
        SmallWindow window(QStringLiteral("Form6"), QStringLiteral("Поразка!"), 6180, 5160,
                           QStringLiteral("defeat"), nullptr);
        auto* label = window.add_label(QStringLiteral("Label1"), 3840, 3600, 1935, 735, 28, Qt::AlignRight);
        window.show();

        // Starting on the background puts out any lit state, so the visit to Command1 begins
        // fresh.
        move_over(window.Background);
        move_over(window.Command1);
        // A second move within the same visit must not click again; the count stays at 1.
        move_over(window.Command1);
        QVERIFY(window.Command1->isLit());
        QCOMPARE(window.Command1->currentFace(), QStringLiteral("btn_next_lit"));
        QCOMPARE(clicks, 1);

        // A label lying on the background does not end the visit, so the button stays lit.
        move_over(label); // a label on the background is not the background
        QVERIFY(window.Command1->isLit());

        move_over(window.Background);
        QVERIFY(!window.Command1->isLit());
        QCOMPARE(window.Command1->currentFace(), QStringLiteral("btn_next"));
        // After the background ends the visit, a new visit clicks again and brings the count to 2.
        move_over(window.Command1);
        QCOMPARE(clicks, 2);
        Hover::play_click = nullptr;
    }

    void two_buttons_share_one_visit()
    {
        int clicks = 0;
        Hover::play_click = [&] { ++clicks; };
        Hover::HoverSoundPlayed = false;
        QWidget window;
        auto* background = new PictureBackground(&window);
        auto* yes = new PictureButton(QStringLiteral("btn_yes"), QStringLiteral("btn_yes_lit"), &window);
        auto* no = new PictureButton(QStringLiteral("btn_no"), QStringLiteral("btn_no_lit"), &window);
        // Both buttons answer to one background, so moving between them stays within a single
        // visit.
        connect_hover(background, {yes, no});
        move_over(yes);
        move_over(no); // straight from one button onto the other: no second click
        QCOMPARE(clicks, 1);
        // Lighting is shared by the connected buttons: hovering one lights both.
        QVERIFY(yes->isLit() && no->isLit());
        move_over(background);
        QVERIFY(!yes->isLit() && !no->isLit());
        // Leaving onto the background clears the played flag, which lets the next visit click.
        QVERIFY(!Hover::HoverSoundPlayed);
        Hover::play_click = nullptr;
    }

    void a_disabled_button_is_faded_and_silent()
    {
        int clicks = 0;
        Hover::play_click = [&] { ++clicks; };
        Hover::HoverSoundPlayed = false;
        QWidget window;
        auto* button = new PictureButton(QStringLiteral("btn_next"), QStringLiteral("btn_next_lit"), &window);
        button->setEnabled(false);
        // Disabling fades the button through a graphics effect, and enabling removes that effect
        // again.
        QVERIFY(button->graphicsEffect());
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        // A raw enter event, sent as well as the mouse move, must not light a disabled button
        // either.
        QCoreApplication::sendEvent(button, &enter);
        move_over(button);
        QVERIFY(!button->isLit());
        QCOMPARE(clicks, 0);
        QVERIFY(!Hover::HoverSoundPlayed);
        button->setEnabled(true);
        QVERIFY(!button->graphicsEffect());
        move_over(button);
        QVERIFY(button->isLit());
        QCOMPARE(clicks, 1);
        Hover::play_click = nullptr;
    }

    void the_keyboard_reaches_and_presses_a_button()
    {
        QWidget window;
        auto* yes = new PictureButton(QStringLiteral("btn_yes"), QStringLiteral("btn_yes_lit"), &window);
        auto* no = new PictureButton(QStringLiteral("btn_no"), QStringLiteral("btn_no_lit"), &window);
        // Tab order follows creation order, so the keyboard moves from yes to no.
        yes->setTwips(120, 120, 1215, 495);
        no->setTwips(1560, 120, 1215, 495);
        int yeses = 0;
        connect(yes, &QAbstractButton::clicked, [&] { ++yeses; });
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The focus comes with the window, unmarked until the keyboard is used.
        QCOMPARE(QApplication::focusWidget(), yes);
        // The unfocused look is captured before any key is pressed, to compare against the framed
        // look later.
        const QImage plain = yes->grab().toImage();

        press(&window, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), no);
        press(&window, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), yes);
        // The frame shows: gold at the slab's left edge where the stone was.
        const QImage framed = yes->grab().toImage();
        QVERIFY(framed != plain);
        const QColor edge = framed.pixelColor(1, framed.height() / 2);
        // The edge pixel must be gold: strong red, fairly strong green and low blue, checked at
        // the middle of the left edge.
        QVERIFY2(edge.red() > 220 && edge.green() > 170 && edge.blue() < 150, qPrintable(edge.name()));

        QTest::keyClick(yes, Qt::Key_Space);
        QTest::keyClick(yes, Qt::Key_Return);
        QTest::keyClick(yes, Qt::Key_Enter, Qt::KeypadModifier);
        // Space, Return and keypad Enter each click once, so three key presses give three clicks.
        QCOMPARE(yeses, 3);
        QTest::keyClick(yes, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), no);
        // The mouse presses without taking the focus from where the keyboard left it.
        QTest::mouseClick(yes, Qt::LeftButton);
        QCOMPARE(yeses, 4);
        QCOMPARE(QApplication::focusWidget(), no);
    }
};

QTEST_MAIN(PictureButtonTest)
#include "test_picture_button.moc"
