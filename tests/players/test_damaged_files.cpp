// What the start window tells about damaged files, once each: a garbled players file, a saved-games file
// that cannot be read, and a damaged slot read again and again while the game starts.
#include "../support/fake_dialogs.h"
#include "../support/window_helpers.h"
#include "game/board.h"
#include "game/data_paths.h"
#include "game/form2.h"
#include "game/text1251.h"
#include "players/form1.h"
#include "players/game_menu.h"
#include "players/roster.h"
#include "players/saved_games.h"
#include "ui/picture_button.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace trevonia;

namespace {

const QString Code = QStringLiteral("MARKO001");

// A fixed seed gives the same bytes on every run, each drawn from 0 to 255, so a failure can be
// repeated.
QByteArray noise(int size)
{
    QRandomGenerator random(20261213);
    QByteArray bytes(size, 0);
    for (char& b : bytes)
        b = char(random.bounded(256));
    return bytes;
}

// A file that cannot be opened reads as an empty array, so a comparison with written bytes fails
// instead of stopping the test.
QByteArray read_bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the parent folder first and truncates, so the file holds exactly the given bytes; a
// failing QVERIFY here only leaves this helper, and the test goes on.
void write_bytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Members are built in declaration order, and store, form2, form1 and menu take references to
// members above them, so the order of these lines matters.
struct Windows {
    QTemporaryDir dir;
    FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(10, 20, 30))};
    SeededRandom random{4};
    Game g;
    NetworkLink offline;
    RecordingSounds sounds;
    FakeDialogs dialogs;
    SavedGames store{dir.path(), clock, &dialogs};
    Form2 form2{g, store, random, offline, sounds};
    Form1 form1{g, store, clock, random, dialogs};
    GameMenu menu{form1, form2, dialogs, offline};

    // One player, Марко with code Code, is written into roster place 1 before Form1 is shown.
    Windows()
    {
        Roster r;
        r.RosterNames[1] = QStringLiteral("Марко");
        r.RosterCodes[1] = Code;
        r.RosterDates[1] = QStringLiteral("01.12.2026");
        r.RosterTimes[1] = QStringLiteral("09:00:00");
        write_roster(dir.path(), r);
        form1.show();
    }
    ~Windows()
    {
        form1.hide();
        form2.hide();
    }

    void click(int k) { QTest::mouseClick(form1.Command1[k], Qt::LeftButton); }
    // Button 1, then the Down key, which must leave the first name chosen at index 0, then button
    // 2.
    void sign_in_first()
    {
        click(1);
        QTest::keyClick(form1.Combo1, Qt::Key_Down);
        QCOMPARE(form1.Combo1->currentIndex(), 0);
        click(2);
    }
    QString saved_games() const { return saved_games_file(dir.path(), Code); }
};

} // namespace

class DamagedFilesTest : public QObject {
    Q_OBJECT

private slots:
    void garbled_players_file_is_told_not_hidden()
    {
        Windows w;
        const QString path = players_file(w.dir.path());
        const QByteArray garbled = noise(280);
        write_bytes(path, garbled);

        // After the garbled file, one warning names the file and the name list stays empty.
        w.click(1);
        QCOMPARE(w.dialogs.warnings.size(), 1);
        QVERIFY(w.dialogs.warnings[0].contains(shown_path(path)));
        QCOMPARE(w.form1.Combo1->count(), 0);

        // Registering would write over it: refused, with the file named again.
        w.click(3);
        w.click(0);
        w.form1.Text1->setText(QStringLiteral("Оксана"));
        w.click(2);
        QCOMPARE(w.dialogs.warnings.size(), 2);
        QVERIFY(w.dialogs.warnings[1].contains(shown_path(path)));
        QVERIFY(w.form1.isVisible());
        // Nothing was written: the file still holds the very noise that was put there.
        QCOMPARE(read_bytes(path), garbled);
    }

    void unreadable_saved_games_keep_the_player_at_the_start()
    {
        Windows w;
        const QByteArray garbled = noise(SaveRecordLength);
        write_bytes(w.saved_games(), garbled);
        int opened = 0;
        // Replacing open_game_window with a counter shows whether the game window would have
        // opened.
        w.form1.open_game_window = [&] { ++opened; };

        w.sign_in_first();
        QCOMPARE(opened, 0);
        QCOMPARE(w.form1.screen(), Form1::Screen::ChooseName);
        QCOMPARE(w.dialogs.warnings.size(), 1);
        QVERIFY(w.dialogs.warnings[0].contains(shown_path(w.saved_games())));
        QCOMPARE(read_bytes(w.saved_games()), garbled);
    }

    void damaged_slot_is_told_once_while_the_game_starts()
    {
        Windows w;
        QVERIFY(w.store.write_default_slots(Code, QStringLiteral("Марко")));
        QByteArray file = read_bytes(w.saved_games());
        // Slot 5 says the latest game runs there, on a board with a balloon of no colour.
        file.replace(4 * 273, 16, "5211121000012349");
        file.replace(4 * 273 + 75, 18, "13.12.202610:00:00");
        write_bytes(w.saved_games(), file);

        w.sign_in_first();
        QVERIFY(w.form2.isVisible());
        QCOMPARE(w.g.GameType, 1);
        // The damaged slot cannot be continued from the menu, and every board cell stays in the
        // range Empty to Green.
        QVERIFY(!w.form2.menu_items().continue_game[5]->isEnabled());
        for (int x = 1; x <= 6; ++x)
            for (int y = 1; y <= 5; ++y)
                QVERIFY(w.g.Board(x, y) >= Empty && w.g.Board(x, y) <= Green);
        // The warning comes once and names the saved-games file.
        QCOMPARE(w.dialogs.warnings.size(), 1);
        QVERIFY(w.dialogs.warnings[0].contains(shown_path(w.saved_games())));
        // The new game went into slot 1; slot 5 keeps its bytes.
        QCOMPARE(read_bytes(w.saved_games()).mid(4 * 273, 273), file.mid(4 * 273, 273));
    }
};

QTEST_MAIN(DamagedFilesTest)
#include "test_damaged_files.moc"
