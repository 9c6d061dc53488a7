// A one-player game played to a full board by clicks: the result window, the records file, Далі; the
// records menu on a damaged table, and the server's Internet table.
#include "../support/fake_dialogs.h"
#include "../support/game_window_fixture.h"
#include "game/board.h"
#include "game/form2.h"
#include "outcome/form10.h"
#include "outcome/result_form.h"
#include "outcome/results_ui.h"
#include "players/saved_games.h"
#include "shell/sound_effects.h"
#include "ui/picture_box.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace trevonia;

namespace {

// The one window of the game on the screen, or none when there are none or several.
QWidget* the_window_up(const QList<QWidget*>& windows)
{
    // Walks the list once and skips hidden widgets; a second visible one returns null at once, so
    // a non-null result means exactly one of the given windows is shown, and an empty or
    // all-hidden list also gives null.
    QWidget* up = nullptr;
    for (QWidget* w : windows) {
        if (!w->isVisible()) continue;
        if (up) return nullptr;
        up = w;
    }
    return up;
}

// A fresh Records reads the folder's file on each call, so the result is what is on disk now;
// index 9 is the lowest of the ten rows write_table lays down.
RecordRow tenth_record(const QString& folder)
{
    Records table;
    table.Read_Records(folder);
    return table.rows[9];
}

} // namespace

class ResultWindowsTest : public QObject {
    Q_OBJECT

    struct Fixture : GameWindowFixture {
        // The player's name, code and game type 1 are set before new_game runs, and the default
        // slots are written for that same code, so the started game and its saves belong to Оля.
        Fixture() : GameWindowFixture(99)
        {
            store.write_default_slots(QStringLiteral("PLAY0001"), QStringLiteral("Оля"));
            g.PlayerName = QStringLiteral("Оля");
            g.PlayerCode = QStringLiteral("PLAY0001");
            g.GameType = 1;
            window.show();
            window.new_game();
        }

        // A nearly full board without lines: one balloon can step right into the last empty cells.
        void play_last_move(int score)
        {
            // Fills all 6 by 5 cells with colours 1 to 3 that shift every two columns and every
            // row: (1,1) gives (0+1)%3+1 = 2, (2,1) and (3,1) give 3, and (4,1) gives 1.
            for (int x = 1; x <= 6; ++x)
                for (int y = 1; y <= 5; ++y)
                    g.Board(x, y) = (x / 2 + y) % 3 + 1;
            // Three cells are emptied; the first click takes the balloon at (4,5), colour
            // (2+5)%3+1 = 2, and the second sends it to the empty (5,5). The score is set before
            // redraw so the window shows it from the start.
            g.Board(5, 5) = g.Board(6, 5) = g.Board(6, 4) = 0;
            g.Score1 = score;
            window.redraw();
            QTest::mouseClick(cell(cell_index(4, 5)), Qt::LeftButton);
            QTest::mouseClick(cell(cell_index(5, 5)), Qt::LeftButton);
        }
    };

    // Ten rows falling by 10 from tenth + 90 down to tenth, so tenth = 20 gives 110, 100, ..., 20,
    // and the score a new game must beat is in the last row.
    static void write_table(const QString& folder, int tenth)
    {
        Records r;
        for (int i = 0; i < 10; ++i)
            r.rows[i] = {QStringLiteral("Рекордсмен %1").arg(i + 1), tenth + 10 * (9 - i)};
        QVERIFY(r.Write_Records(folder));
    }

private slots:
    // A score of 21 beats the tenth row's 20, so the game ends in victory and Оля takes row 9.
    void a_records_place_shows_victory_with_the_banner()
    {
        Fixture f;
        write_table(f.dir.path(), 20);
        f.play_last_move(21);
        ResultForm* victory = f.results.form(ResultKind::Victory);
        // The timeout leaves room for the balloon's walk and the end of the game, which run on
        // timers after the clicks.
        QTRY_VERIFY_WITH_TIMEOUT(victory->isVisible(), 5000);
        QVERIFY(!f.window.isVisible());
        QCOMPARE(victory->windowTitle(), QStringLiteral("Перемога!"));
        QCOMPARE(victory->Label1->text(), QStringLiteral("21"));
        QVERIFY(victory->Timer1->isActive());
        // Timer1 blinks the banner, so within two seconds Image1 is seen hidden at least once.
        QTRY_VERIFY_WITH_TIMEOUT(!victory->Image1->isVisible(), 2000); // it blinks

        Records file;
        file.Read_Records(f.dir.path());
        QCOMPARE(file.rows[9], (RecordRow{QStringLiteral("Оля"), 21}));

        // Далі: a fresh board of the same type.
        QTest::mouseClick(victory->Command1, Qt::LeftButton);
        QVERIFY(!victory->isVisible());
        QVERIFY(!victory->Timer1->isActive());
        QVERIFY(f.window.isVisible());
        // Далі hides the result, stops its timer and starts a fresh type-1 board: three balloons
        // and a score of 0 in the window's label.
        QCOMPARE(CellCount - count_cells(f.g.Board, Empty), 3);
        QCOMPARE(f.g.Score1, 0);
        QCOMPARE(parts::Label3(f.window, 3)->text(), QStringLiteral("0"));
    }

    void no_place_shows_defeat()
    {
        Fixture f;
        write_table(f.dir.path(), 20);
        // A score equal to the tenth row's earns no place: 20 against 20 gives defeat, and the
        // victory window stays hidden.
        f.play_last_move(20);
        ResultForm* defeat = f.results.form(ResultKind::Defeat);
        QTRY_VERIFY_WITH_TIMEOUT(defeat->isVisible(), 5000);
        QCOMPARE(defeat->Label1->text(), QStringLiteral("20"));
        QVERIFY(!f.results.form(ResultKind::Victory)->isVisible());
    }

    void records_window_from_the_menu()
    {
        Fixture f;
        // With tenth = 5 the top row holds 5 + 90 = 95; each name is shown after a leading space
        // and its place number.
        write_table(f.dir.path(), 5);
        f.window.menu_items().records_normal->trigger();
        Form10* records = f.results.records_window();
        QVERIFY(records->isVisible());
        QVERIFY(!f.window.isVisible());
        QCOMPARE(records->LblName[0]->text(), QStringLiteral(" 1. Рекордсмен 1"));
        QCOMPARE(records->LblName[9]->text(), QStringLiteral(" 10. Рекордсмен 10"));
        QCOMPARE(records->LblScore[0]->text(), QStringLiteral("95"));
        QCOMPARE(records->Image1->pictureName(), QStringLiteral("sub_normal"));
        QTest::mouseClick(records->Command1, Qt::LeftButton);
        QVERIFY(!records->isVisible());
        QVERIFY(f.window.isVisible());
    }

    // One row per path: the records menu used while the last move still walks, closed by Далі or
    // by the title bar, and the menu used once the result window is up.
    void records_and_result_one_window_at_a_time_data()
    {
        QTest::addColumn<bool>("recordsFirst");
        QTest::addColumn<bool>("byTitleBar");
        QTest::newRow("records opened during the last move, closed by Далі") << true << false;
        QTest::newRow("records opened during the last move, closed by the title bar") << true << true;
        QTest::newRow("records opened over the result window") << false << false;
    }

    void records_and_result_one_window_at_a_time()
    {
        QFETCH(bool, recordsFirst);
        QFETCH(bool, byTitleBar);
        Fixture f;
        write_table(f.dir.path(), 20);
        Form10* records = f.results.records_window();
        ResultForm* victory = f.results.form(ResultKind::Victory);
        const QList<QWidget*> windows{&f.window, records, victory};
        QAction* menu = f.window.menu_items().records_normal;

        f.play_last_move(21);
        if (recordsFirst) {
            // Timer 2 must still run here so the menu is triggered before the game ends; otherwise
            // this row would only repeat the third one.
            QVERIFY(f.timer(2)->isActive()); // the balloon is still walking
            menu->trigger();
            QCOMPARE(the_window_up(windows), records);
            // The game ends behind the records window: its record is in the table.
            QTRY_COMPARE_WITH_TIMEOUT(tenth_record(f.dir.path()), (RecordRow{QStringLiteral("Оля"), 21}),
                                      5000);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(the_window_up(windows), victory, 5000);
            menu->trigger();
        }
        // Whichever came first, the records window is now the only one shown and the file already
        // holds Оля's 21.
        QCOMPARE(the_window_up(windows), records);
        QCOMPARE(tenth_record(f.dir.path()), (RecordRow{QStringLiteral("Оля"), 21}));

        // Closing the records shows the result, never the game behind it.
        if (byTitleBar)
            records->close();
        else
            QTest::mouseClick(records->Command1, Qt::LeftButton);
        // The result window comes back with its blink timer running, while the records window's
        // timer is stopped.
        QCOMPARE(the_window_up(windows), victory);
        QVERIFY(!records->Timer1->isActive());
        QVERIFY(victory->Timer1->isActive());

        QTest::mouseClick(victory->Command1, Qt::LeftButton);
        QCOMPARE(the_window_up(windows), &f.window);
        QVERIFY(f.window.isEnabled());
        QCOMPARE(CellCount - count_cells(f.g.Board, Empty), 3);
    }

    void damaged_table_is_told_by_the_records_menu()
    {
        Fixture f;
        write_table(f.dir.path(), 5);
        // The file is opened ReadWrite without Truncate, so the two bytes of "4x" overwrite bytes
        // in place and every other byte stays as write_table wrote it.
        QFile file(table_file(f.dir.path()));
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.seek(36 + 31);
        file.write("4x"); // the second record's score is no number any more
        file.close();
        FakeDialogs dialogs;
        f.window.set_dialogs(dialogs);
        f.window.menu_items().records_normal->trigger();
        // Exactly one warning, naming the table file in the form shown_path gives it.
        QCOMPARE(dialogs.warnings.size(), 1);
        QVERIFY(dialogs.warnings[0].contains(shown_path(table_file(f.dir.path()))));
        // What can be read is still shown.
        Form10* records = f.results.records_window();
        QVERIFY(records->isVisible());
        QCOMPARE(records->LblName[0]->text(), QStringLiteral(" 1. Рекордсмен 1"));
        // The unreadable score shows as 0, while the first row's name still reads as written.
        QCOMPARE(records->LblScore[1]->text(), QStringLiteral("0"));
        QTest::mouseClick(records->Command1, Qt::LeftButton);
    }

    void the_internet_table_from_the_server_data()
    {
        QTest::addColumn<int>("gameType");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("shown");
        // Ten rows falling by 20 from 300, so row 10 holds 300 - 180 = 120; for each of types 4
        // and 7 four rows cover a table, a table behind a running transfer, an empty reply and an
        // HTML page, the last two not shown.
        QList<RecordRow> rows;
        for (int i = 0; i < 10; ++i)
            rows << RecordRow{QStringLiteral("Гравець %1").arg(i + 1), 300 - 20 * i};
        for (const int type : {4, 7}) {
            const QByteArray kind = type == 7 ? "vembo-гра!: " : "Інтернет-гра: ";
            QTest::newRow((kind + "a table").constData())
                << type << false << build_records_text(rows) << true;
            QTest::newRow((kind + "a table, after the running transfer is cancelled").constData())
                << type << true << build_records_text(rows) << true;
            QTest::newRow((kind + "no reply").constData()) << type << false << QString() << false;
            QTest::newRow((kind + "a web page in place of the table").constData())
                << type << false << QStringLiteral("<html><body>Not found</body></html>") << false;
        }
    }

    void the_internet_table_from_the_server()
    {
        QFETCH(int, gameType);
        QFETCH(bool, busy);
        QFETCH(QString, reply);
        QFETCH(bool, shown);
        Fixture f;
        FakeDialogs dialogs;
        f.window.set_dialogs(dialogs);
        // A local row to recognise: after a failed download the table still holds it.
        f.results.records().rows[0] = {QStringLiteral("Місцевий"), 7};
        f.net.transferRunning = busy;
        f.net.records = reply;
        const GameMenuItems& items = f.window.menu_items();
        QAction* item = gameType == 7 ? items.records_vembo : items.recoeds_internet;
        QVERIFY(item->isEnabled());

        item->trigger();

        const QString asked = QStringLiteral("records %1").arg(gameType);
        // While a transfer is running the command cancels it first, so the fake link logs "cancel"
        // before "records N"; otherwise it logs the request alone.
        QCOMPARE(f.net.calls, busy ? QStringList({"cancel", asked}) : QStringList{asked});
        Form10* records = f.results.records_window();
        QCOMPARE(records->isVisible(), shown);
        QCOMPARE(f.window.isVisible(), !shown);
        if (shown) {
            QVERIFY(dialogs.warnings.isEmpty());
            QCOMPARE(records->LblName[0]->text(), QStringLiteral(" 1. Гравець 1"));
            QCOMPARE(records->LblName[9]->text(), QStringLiteral(" 10. Гравець 10"));
            QCOMPARE(records->LblScore[9]->text(), QStringLiteral("120"));
            QCOMPARE(records->Image1->pictureName(),
                     gameType == 7 ? QStringLiteral("sub_vembo") : QStringLiteral("sub_internet"));
            QTest::mouseClick(records->Command1, Qt::LeftButton);
            QVERIFY(f.window.isVisible());
        } else {
            QCOMPARE(dialogs.warnings,
                     QStringList{QStringLiteral("Неможливо завантажити результати!\nПеревірте з'єднання з "
                                                "Інтернет або спробуйте повторити дану операцію дещо "
                                                "пізніше...")});
            // The table read last is left as it was.
            QCOMPARE(f.results.records().rows[0], (RecordRow{QStringLiteral("Місцевий"), 7}));
        }
    }
};

QTEST_MAIN(ResultWindowsTest)
#include "test_result_windows.moc"
