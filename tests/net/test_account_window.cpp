// The site account window against a scripted server: its captions from the site's host, the masked
// password, the button that follows the boxes, the boxes a click empties, and which answer keeps it open.
#include "../support/fake_dialogs.h"
#include "../support/fake_http_client.h"
#include "game/game.h"
#include "game/settings.h"
#include "net/account_window.h"
#include "net/form14.h"
#include "net/url_encoding.h"
#include "ui/lettering.h"
#include "ui/theme.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>

using namespace trevonia;

namespace {

// The file the window reads after the check, for the player code the fixture signs in with.
const QString AccountFilePath = QStringLiteral("vembo/accounts/FRIEND22.account");

// The check request the window sends for a code text, in the same encoded form the fake client
// matches paths against.
QString account_path(const QString& code)
{
    return QStringLiteral("vembo/account.php?Code=") + *wire_encoded(code);
}

struct Fixture {
    Fixture()
    {
        g.PlayerCode = QStringLiteral("FRIEND22");
        g.GameType = 8;
        game.show();
    }
    // Clicks into each box and types into it; Cyrillic goes in as an input method would put it.
    void type_in(const QString& login, const QString& password)
    {
        // Each box is clicked before the insert because a click empties the box. Typing after the
        // click keeps the text.
        QTest::mouseClick(window.form14()->Text1, Qt::LeftButton);
        window.form14()->Text1->insert(login);
        QTest::mouseClick(window.form14()->Text2, Qt::LeftButton);
        window.form14()->Text2->insert(password);
        // Ticking the timer by hand updates the button at once, instead of after its interval.
        window.form14()->Timer1_Timer();
    }

    // Members are built in declaration order: http needs guard, account needs http and dialogs,
    // and window needs g, account and game. Reordering them would hand over references to objects
    // not yet built.
    Game g;
    WaitGuard guard;
    FakeHttpClient http{guard};
    FakeDialogs dialogs;
    SiteAccount account{http, dialogs};
    QWidget game;
    AccountWindow window{g, account, &game};
    // The spies are made after the window, so they count every emission of the three signals
    // during a test.
    QSignalSpy opened{&window, &AccountWindow::opened};
    QSignalSpy closed{&window, &AccountWindow::closed};
    QSignalSpy backToStart{&window, &AccountWindow::backToStart};
};

} // namespace

class AccountWindowTest : public QObject {
    Q_OBJECT
private slots:
    // The game's own look: the password mask must hold under it.
    void initTestCase() { apply_theme(*qApp); }
    // The captions take the site's host from this variable, so each test sets it first. cleanup
    // removes it so that no test inherits it.
    void init() { qputenv("TREVONIA_SERVER", "http://127.0.0.1:8470/"); }
    void cleanup() { qunsetenv("TREVONIA_SERVER"); }

    void captions_name_the_site()
    {
        Fixture f;
        f.window.open_account_window();
        Form14* w = f.window.form14();
        QVERIFY(w->isVisible());
        QCOMPARE(f.opened.size(), 1);
        // Only the host shows in the captions: the scheme, the port and the trailing slash of the
        // base are dropped.
        QCOMPARE(w->windowTitle(), QStringLiteral("Дані акаунту з сайту 127.0.0.1"));
        QCOMPARE(
            w->Label1->text(),
            QStringLiteral("Введіть дані Вашого акаунту з сайту 127.0.0.1 для гри в режимах vembo-гра!"));
        QCOMPARE(w->Label3->text(), QStringLiteral("Ваш логін на сайті 127.0.0.1:"));
        QCOMPARE(w->Label4->text(), QStringLiteral("Ваш пароль на сайті 127.0.0.1:"));
        QCOMPARE(
            w->Label5->text(),
            QStringLiteral("(інформація що до Вашого акаунту на сайті 127.0.0.1 є конфіденційною і потрібна "
                           "тільки для проведення операцій з рейтинговими балами сайту)"));
        QCOMPARE(w->Command1->accessibleName(), QStringLiteral("Підтвердити"));
        QCOMPARE(w->Command2->accessibleName(), QStringLiteral("Відмінити"));

        // Another server, another site.
        qputenv("TREVONIA_SERVER", "https://games.example.org/trevonia/");
        f.window.open_account_window();
        QCOMPARE(SiteHost(), QStringLiteral("games.example.org"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Дані акаунту з сайту games.example.org"));
    }

    void the_boxes_and_the_button()
    {
        Fixture f;
        f.window.open_account_window();
        Form14* w = f.window.form14();
        // A 100 ms timer, not the typing, decides whether the confirm button is enabled.
        QVERIFY(w->Timer1->isActive());
        QCOMPARE(w->Timer1->interval(), 100);
        QVERIFY(!w->Command1->isEnabled());
        // A login with an empty password leaves the button disabled.
        f.type_in(QStringLiteral("taras"), QString());
        QVERIFY(!w->Command1->isEnabled());
        // Inserting without a click keeps the login. The mask shows one asterisk per character,
        // six for the six letters typed.
        w->Text2->insert(QStringLiteral("пароль"));
        QCOMPARE(w->Text2->displayText(), QStringLiteral("******"));
        // The timer's tick, not the typing, wakes the button.
        QTRY_VERIFY(w->Command1->isEnabled());
        // A click into a box empties it.
        QTest::mouseClick(w->Text1, Qt::LeftButton);
        // Only the clicked box is emptied; the password box keeps its text, as checked below.
        QVERIFY(w->Text1->text().isEmpty());
        // QTRY waits for the next timer tick to disable the button again.
        QTRY_VERIFY(!w->Command1->isEnabled());
        QCOMPARE(w->Text2->text(), QStringLiteral("пароль"));
    }

    void an_answer_keeps_the_window_or_closes_it_data()
    {
        QTest::addColumn<QString>("file"); // the reply word of the file; "-": no file
        QTest::addColumn<bool>("stays");
        QTest::addColumn<bool>("told");
        // These three reply words warn the player and keep the window open for another try.
        for (const char* word : {"Password Not Coincide", "Login Not Exist", "Does Not Exist"})
            QTest::newRow(word) << QString::fromLatin1(word) << true << true;
        // These words close the window but still tell the player something.
        for (const char* word : {"Score Ok", "Score Bad", "Limit Repletion", "Unknow"})
            QTest::newRow(word) << QString::fromLatin1(word) << false << true;
        // With no file scripted, the reply becomes "Not Enter", which warns and closes.
        QTest::newRow("no file: Not Enter") << QStringLiteral("-") << false << true;
        // A word the reply tables do not know closes the window and shows no box.
        QTest::newRow("a word of no table") << QStringLiteral("Maybe") << false << false;
    }

    void an_answer_keeps_the_window_or_closes_it()
    {
        QFETCH(QString, file);
        QFETCH(bool, stays);
        QFETCH(bool, told);
        Fixture f;
        // The confirm checks for the current game type, whatever operation came before.
        f.account.AccountOperation = QStringLiteral("2");
        f.account.AccountPoints = QStringLiteral("010");
        // The check request carries the login and password as typed, Cyrillic included.
        const QString request = account_path(QStringLiteral(" 81FRIEND22000taras*1*сонце*2*"));
        // The check's body is not read (its mode is Ignore, checked below); only the account
        // file's reply word matters.
        f.http.reply_text(request, QStringLiteral("Done"));
        if (file != QStringLiteral("-"))
            f.http.reply_text(AccountFilePath, QStringLiteral("taras*1**2*") + file + QStringLiteral("*3*"));
        f.window.open_account_window();
        f.type_in(QStringLiteral("taras"), QStringLiteral("сонце"));
        Form14* w = f.window.form14();

        QTest::mouseClick(w->Command1, Qt::LeftButton);

        // The two requests are the check and then the account file, in that order.
        QCOMPARE(f.http.requests.size(), 2);
        QCOMPARE(f.http.requests[0].path, request);
        QCOMPARE(f.http.requests[0].mode, FetchMode::Ignore);
        QCOMPARE(f.http.requests[1].path, AccountFilePath);
        // The told rows show exactly one box of either kind. Only "Score Ok" comes as news; the
        // rest come as warnings.
        QCOMPARE(f.dialogs.warnings.size() + f.dialogs.news.size(), told ? 1 : 0);
        QCOMPARE(f.dialogs.news.size(), file == QStringLiteral("Score Ok") ? 1 : 0);
        // The window and its timer are both on or both off, depending on the reply.
        QCOMPARE(w->isVisible(), stays);
        QCOMPARE(w->Timer1->isActive(), stays);
        QCOMPARE(f.closed.size(), stays ? 0 : 1);
        // The confirm path never raises backToStart; only the close box does, as the cancel test
        // shows.
        QCOMPARE(f.backToStart.size(), 0);
        // What was typed stays in memory for the rest of the run, whatever the answer.
        QCOMPARE(f.account.AccountLogin, QStringLiteral("taras"));
        QCOMPARE(f.account.AccountPassword, QStringLiteral("сонце"));
    }

    void a_failed_check_is_reported_and_reads_no_file()
    {
        Fixture f;
        // A 503 status makes the check fail.
        f.http.replies.insert(account_path(QStringLiteral(" 81FRIEND22000taras*1*сонце*2*")),
                              FetchReply{FetchStatus::Done, 503, {}, {}});
        f.http.reply_text(AccountFilePath, QStringLiteral("taras*1**2*Score Ok*3*"));
        f.window.open_account_window();
        f.type_in(QStringLiteral("taras"), QStringLiteral("сонце"));
        QTest::mouseClick(f.window.form14()->Command1, Qt::LeftButton);
        // After a failed check the scripted file is never requested.
        QCOMPARE(f.http.requests.size(), 1);
        // A failed check ends the same way as a missing file: the "Not Enter" reply, its warning
        // text, and a closed window.
        QCOMPARE(f.account.AccountReply, QStringLiteral("Not Enter"));
        QCOMPARE(f.dialogs.warnings,
                 QStringList{account_reply_lines(QStringLiteral("Not Enter")).join('\n')});
        QVERIFY(!f.window.form14()->isVisible());
    }

    void text_the_site_cannot_take_stays_in_the_box()
    {
        Fixture f;
        f.window.open_account_window();
        // A login the site cannot take is refused before any request. The box keeps the text so it
        // can be edited, and nothing goes into memory.
        f.type_in(QStringLiteral("тарас😀"), QStringLiteral("сонце"));
        QTest::mouseClick(f.window.form14()->Command1, Qt::LeftButton);
        QVERIFY(f.http.requests.isEmpty());
        QCOMPARE(f.dialogs.warnings.size(), 1);
        QVERIFY(f.window.form14()->isVisible());
        QCOMPARE(f.window.form14()->Text1->text(), QStringLiteral("тарас😀"));
        QVERIFY(f.account.AccountLogin.isEmpty());
    }

    void cancel_and_the_close_box()
    {
        Fixture f;
        f.window.open_account_window();
        Form14* w = f.window.form14();
        // Cancel hides the window, stops its timer and raises closed, but not backToStart.
        QTest::mouseClick(w->Command2, Qt::LeftButton);
        QVERIFY(!w->isVisible());
        QVERIFY(!w->Timer1->isActive());
        QCOMPARE(f.closed.size(), 1);
        QCOMPARE(f.backToStart.size(), 0);

        f.window.open_account_window();
        // The close box raises backToStart instead of closed, so closed stays at the 1 counted for
        // the cancel.
        w->close();
        QVERIFY(!w->isVisible());
        QVERIFY(!w->Timer1->isActive());
        QCOMPARE(f.closed.size(), 1);
        QCOMPARE(f.backToStart.size(), 1);
        // Neither way out sends anything to the server.
        QVERIFY(f.http.requests.isEmpty());
    }

    void the_menu_fills_the_login_and_never_a_secret_from_the_file()
    {
        Fixture f;
        // A server that still writes a token into the public file.
        f.http.reply_text(AccountFilePath, QStringLiteral("taras*1*c0ffee*2*Score Ok*3*"));
        // With nothing in memory, opening from the menu reads the account file. Only its login
        // field reaches the window; its second field reaches neither the password box nor memory.
        f.window.open_from_menu();
        Form14* w = f.window.form14();
        QCOMPARE(w->Text1->text(), QStringLiteral("taras"));
        QVERIFY(w->Text2->text().isEmpty());
        QVERIFY(f.account.AccountPassword.isEmpty());

        // Known in memory, the login and password come from there and nothing is fetched.
        f.account.AccountLogin = QStringLiteral("ivan");
        f.account.AccountPassword = QStringLiteral("таємниця");
        // The requests are cleared so the check below covers only the second open.
        f.http.requests.clear();
        f.window.open_from_menu();
        QCOMPARE(w->Text1->text(), QStringLiteral("ivan"));
        QCOMPARE(w->Text2->text(), QStringLiteral("таємниця"));
        QVERIFY(f.http.requests.isEmpty());
    }
};

QTEST_MAIN(AccountWindowTest)
#include "test_account_window.moc"
