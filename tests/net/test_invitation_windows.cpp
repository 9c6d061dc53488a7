// The choice, invitation and join windows driven through their controller: what each game type shows,
// when the buttons wake up, what the player is told, and where each way out leads.
#include "../support/fake_dialogs.h"
#include "../support/window_helpers.h"
#include "game/game.h"
#include "net/form11.h"
#include "net/form12.h"
#include "net/form13.h"
#include "net/invitation_text.h"
#include "net/invitations.h"
#include "ui/lettering.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace trevonia;

// Lets JoinResult be a column type in join_results_data.
Q_DECLARE_METATYPE(trevonia::JoinResult)

namespace {

// Records calls instead of doing network work: prepared counts invitation setups, invited gets
// address2 then address3 on each invite, and codes gets each join code; result is set per test.
class FakeActions : public InvitationActions {
public:
    explicit FakeActions(Game& g) : g_(g) {}
    void prepare_invitation() override { ++prepared; }
    void invite(const QString& address2, const QString& address3) override
    {
        invited << address2 << address3;
    }
    JoinResult join(const QString& code) override
    {
        codes << code;
        // As the network game does: a game found names its inviter.
        if (result == JoinResult::Joined) g_.PlayerName1 = QStringLiteral("Оксана");
        return result;
    }

    int prepared = 0;
    QStringList invited, codes;
    JoinResult result = JoinResult::Joined;

private:
    Game& g_;
};

// Members are built in declaration order, so g exists before actions takes it by reference, and
// invitations exists before the two spies connect to its signals.
struct Fixture {
    Game g;
    FakeActions actions{g};
    FakeDialogs dialogs;
    QWidget gameWindow;
    Invitations invitations{g, actions, dialogs, &gameWindow};
    // The spies count gameReady and backToStart emissions, the two ways the windows hand control
    // back.
    QSignalSpy ready{&invitations, &Invitations::gameReady};
    QSignalSpy back{&invitations, &Invitations::backToStart};

    Form12& invite_window(int gameType)
    {
        g.GameType = gameType;
        // Disabling the game window first lets tests check that the invitation windows stay
        // enabled anyway.
        gameWindow.setEnabled(false);
        invitations.open(gameType);
        // On the choice window Command1 leads to the invitation window and Command2 to the join
        // window.
        invitations.form11()->Command1->click();
        return *invitations.form12();
    }
    Form13& join_window(int gameType)
    {
        g.GameType = gameType;
        gameWindow.setEnabled(false);
        invitations.open(gameType);
        invitations.form11()->Command2->click();
        return *invitations.form13();
    }
};

// Key by key, as typed; QTest::keyClicks only knows Latin-1.
void type_keys(QLineEdit* box, const QString& text)
{
    // Each character goes as a key press carrying the character as its text, which QLineEdit
    // inserts, so Cyrillic and CJK characters arrive; no key release is sent.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(box, &press);
    }
}

void type_into(QLineEdit* box, const QString& text)
{
    // The click empties the box first, whether it held the placeholder or earlier typing, so the
    // keys replace rather than append.
    QTest::mouseClick(box, Qt::LeftButton);
    type_keys(box, text);
}

// The placeholder's text colour, compared against each box while it still shows the placeholder.
const QColor Grey(153, 153, 153);

} // namespace

class InvitationWindows : public QObject {
    Q_OBJECT
private slots:
    void texts_by_game_type_data()
    {
        QTest::addColumn<int>("gameType");
        QTest::addColumn<QString>("inviteCaption");
        QTest::addColumn<bool>("threePlayers");
        QTest::addColumn<QString>("joinCaption");
        QTest::newRow("5") << 5 << "Запрошення на гру (Інтернет-гра, два гравці)" << false
                           << "Приєднання до гри (Інтернет-гра, два гравці)";
        QTest::newRow("6") << 6 << "Запрошення на гру (Інтернет-гра, три гравці)" << true
                           << "Приєднання до гри (Інтернет-гра, три гравці)";
        QTest::newRow("8") << 8 << "Запрошення на гру (vembo!-гра, два гравці)" << false
                           << "Приєднання до гри (vembo-гра!, два гравці)";
        QTest::newRow("9") << 9 << "Запрошення на гру (vembo!-гра, три гравці)" << true
                           << "Приєднання до гри (vembo-гра!, три гравці)";
    }
    void texts_by_game_type()
    {
        QFETCH(int, gameType);
        QFETCH(QString, inviteCaption);
        QFETCH(bool, threePlayers);
        QFETCH(QString, joinCaption);
        // The expected texts keep their doubled spaces; they must match the labels character for
        // character.
        const QString two =
            "Введіть E-Mail Вашого друга в нижче наведене поле та натисніть кнопку <Запросити>.  "
            "Після  отримання  листа  Ваш  друг  зможе  приєднатися до Вашої гри.";
        const QString three =
            "Введіть E-Mail Ваших друзів в нижче наведені поля та натисніть кнопку <Запросити>.  "
            "Після  отримання листа Ваші друзі зможуть приєднатися до Вашої гри.";
        Fixture f;
        f.invitations.open(gameType);
        Form11& form11 = *f.invitations.form11();
        QVERIFY(form11.isVisible() && form11.isEnabled());
        QCOMPARE(form11.windowTitle(), QStringLiteral("Вибір режиму сітьової гри"));
        QCOMPARE(form11.Label1->text(),
                 QStringLiteral("Ви бажаєте почати нову гру і запросити на неї своїх друзів,  "
                                "або приєднатися  до існуючої  гри по запрошенню?"));

        Form12& form12 = f.invite_window(gameType);
        // Opening the invitation window prepares an invitation exactly once.
        QCOMPARE(f.actions.prepared, 1);
        QVERIFY(!form11.isVisible() && form12.isVisible());
        QVERIFY2(form12.isEnabled(), "the disabled game window must not disable its invitation");
        QCOMPARE(form12.windowTitle(), inviteCaption);
        QCOMPARE(form12.Label1->text(), threePlayers ? three : two);
        // The first box and the label take turns: three-player types show Text1, two-player types
        // show Label2 in its place.
        QCOMPARE(form12.Text1->isVisible(), threePlayers);
        QCOMPARE(form12.Label2->isVisible(), !threePlayers);
        QCOMPARE(form12.Label2->text(), QStringLiteral("E-Mail Вашого друга:"));
        QVERIFY(form12.Text2->isVisible());
        for (AddressBox* box : {form12.Text1, form12.Text2}) {
            QCOMPARE(box->text(), QStringLiteral("ім'я@сайт"));
            QCOMPARE(box->textColour(), Grey);
        }
        // The button starts asleep, and the 100 ms timer is what wakes it once the boxes are
        // filled.
        QVERIFY(!form12.Command1->isEnabled());
        QVERIFY(form12.Timer1->isActive());
        QCOMPARE(form12.Timer1->interval(), 100);

        Form13& form13 = f.join_window(gameType);
        // Moving on to the join window hides the invitation window and stops its timer.
        QVERIFY(!form12.isVisible() && !form12.Timer1->isActive());
        QVERIFY(form13.isVisible() && form13.isEnabled());
        QCOMPARE(form13.windowTitle(), joinCaption);
        QCOMPARE(form13.Label1->text(),
                 QStringLiteral("Введіть код, отриманий по E-Mail від Вашого друга в нижче "
                                "наведене поле та натисніть кнопку <Приєднатися>."));
        QCOMPARE(form13.Label2->text(), QStringLiteral("Код, отриманий по E-Mail:"));
        QVERIFY(form13.Text1->text().isEmpty() && !form13.Command1->isEnabled());
        QVERIFY(form13.Timer1->isActive());
        QCOMPARE(form13.Timer1->interval(), 100);
    }

    void invite_button_follows_the_boxes_data()
    {
        QTest::addColumn<int>("gameType");
        QTest::addColumn<QString>("typed1"); // "-" leaves the box untouched, "" clicks it empty
        QTest::addColumn<QString>("typed2");
        QTest::addColumn<bool>("awake");
        QTest::newRow("5: placeholder") << 5 << "-"
                                        << "-" << false;
        QTest::newRow("5: clicked empty") << 5 << "-"
                                          << "" << false;
        QTest::newRow("5: typed") << 5 << "-"
                                  << "a@b.c" << true;
        QTest::newRow("9: one typed, one placeholder") << 9 << "-"
                                                       << "a@b.c" << false;
        QTest::newRow("9: one typed, one clicked empty") << 9 << ""
                                                         << "a@b.c" << false;
        QTest::newRow("9: both typed") << 9 << "a@b.c"
                                       << "d@e.f" << true;
    }
    void invite_button_follows_the_boxes()
    {
        QFETCH(int, gameType);
        QFETCH(QString, typed1);
        QFETCH(QString, typed2);
        QFETCH(bool, awake);
        Fixture f;
        Form12& form12 = f.invite_window(gameType);
        const std::pair<AddressBox*, QString> boxes[] = {{form12.Text1, typed1}, {form12.Text2, typed2}};
        for (const auto& [box, typed] : boxes) {
            // A box skipped here keeps its grey placeholder.
            if (typed == "-") continue;
            type_into(box, typed);
            QCOMPARE(box->text(), typed);
            QCOMPARE(box->textColour(), QColor(Qt::black));
        }
        // The timer slot is called directly so the button is decided now rather than on the next
        // tick.
        form12.Timer1_Timer();
        QCOMPARE(form12.Command1->isEnabled(), awake);
        // A click empties a box that was already typed in, and the running timer puts the button back to
        // sleep.
        if (awake) {
            QTest::mouseClick(form12.Text2, Qt::LeftButton);
            QVERIFY(form12.Text2->text().isEmpty());
            // QTRY_VERIFY keeps polling until the real timer has re-evaluated the emptied box.
            QTRY_VERIFY(!form12.Command1->isEnabled());
        }
    }

    void typing_over_the_placeholder_replaces_it()
    {
        Fixture f;
        Form12& form12 = f.invite_window(5);
        // Focus alone, without the emptying click, and the first key still replaces the
        // placeholder.
        form12.Text2->setFocus();
        type_keys(form12.Text2, QStringLiteral("a@b.c"));
        QCOMPARE(form12.Text2->text(), QStringLiteral("a@b.c"));
        QCOMPARE(form12.Text2->textColour(), QColor(Qt::black));
    }

    void address_that_cannot_go_stays_in_its_box_data()
    {
        QTest::addColumn<int>("gameType");
        QTest::addColumn<QString>("typed1");
        QTest::addColumn<QString>("typed2");
        QTest::addColumn<QString>("trouble");
        // The second box's address has 31 characters, one over the limit.
        QTest::newRow("31 characters") << 5 << ""
                                       << "taras.kvitka.poltava@ukr.net.ua"
                                       << "Адреса E-Mail задовга!";
        QTest::newRow("not in windows-1251") << 8 << ""
                                             << "anna@例え.jp"
                                             << "В адресі E-Mail є знаки, яких гра не може зберегти!";
        QTest::newRow("no @") << 5 << ""
                              << "taras.ukr.net"
                              << "Це не схоже на адресу E-Mail!";
        // The space makes the first box fail even though the second is valid, and the first box is
        // the one named.
        QTest::newRow("three players, first box") << 6 << "a@b c"
                                                  << "d@e.f"
                                                  << "Це не схоже на адресу E-Mail!";
    }
    void address_that_cannot_go_stays_in_its_box()
    {
        QFETCH(int, gameType);
        QFETCH(QString, typed1);
        QFETCH(QString, typed2);
        QFETCH(QString, trouble);
        Fixture f;
        Form12& form12 = f.invite_window(gameType);
        if (!typed1.isEmpty()) type_into(form12.Text1, typed1);
        type_into(form12.Text2, typed2);
        // The timer tick wakes the button because the boxes hold text, so the click runs the full
        // address check.
        form12.Timer1_Timer();
        form12.Command1->click();
        QCOMPARE(f.dialogs.warnings.size(), 1);
        // Only the warning's first line is compared; the rest of it is left unchecked.
        QCOMPARE(f.dialogs.warnings[0].section('\n', 0, 0), trouble);
        QVERIFY(f.actions.invited.isEmpty());
        QVERIFY(form12.isVisible() && form12.Timer1->isActive());
        QCOMPARE(form12.Text2->text(), typed2);
        if (!typed1.isEmpty()) QCOMPARE(form12.Text1->text(), typed1);
        // A refused address neither starts a game nor leads back to the start.
        QCOMPARE(f.ready.count() + f.back.count(), 0);
    }

    void invitation_goes_out_data()
    {
        QTest::addColumn<int>("gameType");
        QTest::addColumn<QStringList>("invited");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("enter");
        const QString last = "До цього часу Ви можете грати в інших режимах або під іншими іменами.";
        QTest::newRow("one friend")
            << 8 << QStringList{"taras@ukr.net", ""}
            << "Вашому другу на taras@ukr.net було відправлено запрошення на гру.\n"
               "Як тільки Ваш друг його отримає і підтвердить, Ви зможете з ним зіграти.\n" +
                   last
            << true;
        QTest::newRow("two friends")
            << 6 << QStringList{"anna@ukr.net", "taras@ukr.net"}
            << "Вашим друзям на anna@ukr.net та taras@ukr.net були відправлені запрошення на гру.\n"
               "Як тільки Ваші друзі їх отримаають і підтвердять, Ви зможете з ними зіграти.\n" +
                   last
            << false;
    }
    void invitation_goes_out()
    {
        QFETCH(int, gameType);
        QFETCH(QStringList, invited);
        QFETCH(QString, message);
        QFETCH(bool, enter);
        Fixture f;
        Form12& form12 = f.invite_window(gameType);
        // An empty second entry marks a two-player type: only Text2 is typed, and invite receives
        // an empty address3.
        if (invited[1].isEmpty()) {
            type_into(form12.Text2, invited[0]);
        } else {
            type_into(form12.Text1, invited[0]);
            type_into(form12.Text2, invited[1]);
        }
        // The running timer wakes the button.
        QTRY_VERIFY(form12.Command1->isEnabled());
        qsizetype toldBeforeReady = -1;
        // Records how many messages had been shown when gameReady fired; 1 proves the player is
        // told before the game starts.
        connect(&f.invitations, &Invitations::gameReady, this,
                [&] { toldBeforeReady = f.dialogs.news.size(); });
        if (enter)
            QTest::keyClick(form12.Text2, Qt::Key_Return); // from the box, once
        else
            form12.Command1->click();
        // Exactly one pair of addresses means invite ran once, whichever way it was triggered.
        QCOMPARE(f.actions.invited, invited);
        QCOMPARE(f.dialogs.news, QStringList{message});
        QCOMPARE(toldBeforeReady, 1);
        QCOMPARE(f.ready.count(), 1);
        QCOMPARE(f.back.count(), 0);
        QVERIFY(!form12.isVisible() && !form12.Timer1->isActive());
        QVERIFY(f.dialogs.warnings.isEmpty());
    }

    void code_is_taken_in_capitals()
    {
        Fixture f;
        Form13& form13 = f.join_window(5);
        // Lower-case keys show up as capitals in the box, and the code reaches join in that form.
        type_keys(form13.Text1, QStringLiteral("shot0001k7q2"));
        QCOMPARE(form13.Text1->text(), QStringLiteral("SHOT0001K7Q2"));
        QTRY_VERIFY(form13.Command1->isEnabled());
        form13.Command1->click();
        QCOMPARE(f.actions.codes, QStringList{"SHOT0001K7Q2"});
    }

    void join_results_data()
    {
        QTest::addColumn<JoinResult>("result");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("warning");
        QTest::addColumn<int>("ready");
        QTest::addColumn<int>("back");
        // The message names the inviter that FakeActions set on a successful join.
        QTest::newRow("joined") << JoinResult::Joined
                                << "Поздоровляємо. Ви успішно під'єдналися до гри, яку розпочав Оксана !\n"
                                   "Бажаємо Вам успіхів!"
                                << false << 1 << 0;
        QTest::newRow("wrong length")
            << JoinResult::BadLength << "Невірний код1!\nПеревірте код і спробуйте ще раз..." << true << 0
            << 0;
        QTest::newRow("wrong key") << JoinResult::BadKey
                                   << "Невірний код!\nПеревірте код і спробуйте ще раз..." << true << 0 << 0;
        // A seat mismatch is a warning yet still leads back to the start, unlike the two
        // rejected-code rows.
        QTest::newRow("wrong seat") << JoinResult::BadSeat
                                    << "Похибка синхронізації!\nСпробуйте почати нову гру..." << true << 0
                                    << 1;
    }
    void join_results()
    {
        QFETCH(JoinResult, result);
        QFETCH(QString, message);
        QFETCH(bool, warning);
        QFETCH(int, ready);
        QFETCH(int, back);
        Fixture f;
        f.actions.result = result;
        Form13& form13 = f.join_window(6);
        // The fake returns the preset result whatever code is typed.
        type_keys(form13.Text1, QStringLiteral("SHOT0001K7Q"));
        // A direct tick wakes the button before the click.
        form13.Timer1_Timer();
        form13.Command1->click();
        QCOMPARE(warning ? f.dialogs.warnings : f.dialogs.news, QStringList{message});
        QVERIFY((warning ? f.dialogs.news : f.dialogs.warnings).isEmpty());
        QCOMPARE(f.ready.count(), ready);
        QCOMPARE(f.back.count(), back);
        // A rejected code leaves the window open, empty and checking again; any other end closes it.
        const bool again = ready == 0 && back == 0;
        QCOMPARE(form13.isVisible(), again);
        QCOMPARE(form13.Timer1->isActive(), again);
        // For the bad-length and bad-key rows the box is cleared and the button sleeps until new
        // text is typed.
        if (again) {
            QVERIFY(form13.Text1->text().isEmpty());
            QVERIFY(!form13.Command1->isEnabled());
        }
    }

    void close_box_leads_back_to_start_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<bool>("escape");
        // Three windows, each closed by its close box and by Escape, make six rows, named e.g.
        // "Form12 Escape".
        for (int window : {11, 12, 13}) {
            QTest::addRow("Form%d close box", window) << window << false;
            QTest::addRow("Form%d Escape", window) << window << true;
        }
    }
    void close_box_leads_back_to_start()
    {
        QFETCH(int, window);
        QFETCH(bool, escape);
        Fixture f;
        // The choice window is opened first, and the helpers reopen it before moving on to window
        // 12 or 13.
        f.invitations.open(9);
        QWidget* shown = f.invitations.form11();
        if (window == 12) shown = &f.invite_window(9);
        if (window == 13) shown = &f.join_window(9);
        QVERIFY(shown->isVisible());
        if (escape)
            press(shown, Qt::Key_Escape);
        else
            shown->close();
        // Either way out of any window emits backToStart once and never gameReady.
        QCOMPARE(f.back.count(), 1);
        QCOMPARE(f.ready.count(), 0);
        QVERIFY(!shown->isVisible());
        // Closing leaves neither window's timer running, whichever window was shown.
        QVERIFY(!f.invitations.form12()->Timer1->isActive() && !f.invitations.form13()->Timer1->isActive());
        QVERIFY(f.dialogs.warnings.isEmpty() && f.dialogs.news.isEmpty());
    }
};

// The widgets are really shown, so the suite needs the full application object QTEST_MAIN
// provides.
QTEST_MAIN(InvitationWindows)
#include "test_invitation_windows.moc"
