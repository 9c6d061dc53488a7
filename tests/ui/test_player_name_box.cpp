// The box for another player's name: a typed name, the computer, or nothing when cancelled.
#include "ui/player_name_box.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace trevonia;

class PlayerNameBoxTest : public QObject {
    Q_OBJECT

private slots:
    void answers_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("computer");
        QTest::newRow("Гаразд") << "ok" << true << "Оля" << false;
        QTest::newRow("Enter") << "enter" << true << "Оля" << false;
        // Choosing the computer discards the typed name, so the expected name is empty even though
        // Оля was typed.
        QTest::newRow("Комп'ютер, whatever was typed") << "computer" << true << "" << true;
        QTest::newRow("Скасувати") << "cancel" << false << "" << false;
        QTest::newRow("Escape") << "escape" << false << "" << false;
    }

    void answers()
    {
        QFETCH(QString, action);
        QFETCH(bool, accepted);
        QFETCH(QString, name);
        QFETCH(bool, computer);
        PlayerNameBox box(QStringLiteral("Введіть ім'я гравця № 2:"));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QCOMPARE(box.Computer->text(), QStringLiteral("Комп'ютер"));
        // A name is typed before every action, so the cancel and computer rows prove the typed
        // text is dropped.
        box.Text1->setFocus();
        box.Text1->setText(QStringLiteral("Оля"));

        if (action == "ok") QTest::mouseClick(box.Ok, Qt::LeftButton);
        if (action == "enter") QTest::keyClick(box.Text1, Qt::Key_Return);
        if (action == "computer") QTest::mouseClick(box.Computer, Qt::LeftButton);
        if (action == "cancel") QTest::mouseClick(box.Cancel, Qt::LeftButton);
        if (action == "escape") QTest::keyClick(box.Text1, Qt::Key_Escape);

        // Every one of the five actions must close the box.
        QVERIFY(!box.isVisible());
        QCOMPARE(box.result() == QDialog::Accepted, accepted);
        QCOMPARE(box.choice().name, name);
        QCOMPARE(box.choice().computer, computer);
    }
};

QTEST_MAIN(PlayerNameBoxTest)
#include "test_player_name_box.moc"
