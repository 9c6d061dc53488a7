// Screenshots of every window with a game in progress, for looking at the art and the layouts.
// Usage: trevonia_shots OUTPUT_FOLDER (run under a real X server, see scripts/screenshots.sh).
#include "game/board.h"
#include "game/form2.h"
#include "net/form11.h"
#include "net/form12.h"
#include "net/form13.h"
#include "net/form14.h"
#include "outcome/form10.h"
#include "outcome/result_form.h"
#include "outcome/results_ui.h"
#include "players/form1.h"
#include "players/registration.h"
#include "players/saved_games.h"
#include "shell/form3.h"
#include "shell/form4.h"
#include "shell/form5.h"
#include "shell/options.h"
#include "shell/sound_effects.h"
#include "ui/box_dialogs.h"
#include "ui/picture_box.h"
#include "ui/player_name_box.h"
#include "ui/theme.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace trevonia;

namespace {

// Shows and raises the widget, then waits 300 ms so it is painted before the grab. The grab is of
// its top-level window, so a child widget saves its whole window. A file that cannot be written
// only gives a warning. Hiding the widget afterwards keeps it out of the next shot.
void save(QWidget* w, const QString& folder, const QString& name)
{
    w->show();
    w->raise();
    QTest::qWait(300);
    const QString path = folder + '/' + name + ".png";
    if (!w->window()->grab().save(path)) qWarning("cannot write %s", qPrintable(path));
    w->hide();
}

// Writes only the inner 6 by 5 cells and leaves the frame as it is. Each of the five rows must
// have at least six characters.
void fill_board(Game& g, const char* const rows[5])
{
    for (int y = 1; y <= 5; ++y)
        for (int x = 1; x <= 6; ++x) {
            const char c = rows[y - 1][x - 1];
            g.Board(x, y) = c == 'R' ? 1 : c == 'B' ? 2 : c == 'G' ? 3 : 0;
        }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    apply_theme(app);
    // The output folder is the first argument, decoded in the local 8-bit encoding, or "shots" in
    // the working folder when none is given.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("shots");
    QDir().mkpath(out);
    // A temporary program folder, so each run starts from an empty store.
    QTemporaryDir dir;
    Clock clock;
    // A fixed seed, so every run generates the same random sequence.
    SeededRandom random(5);
    Game g;
    NetworkLink offline;
    SoundEffects sounds;
    // Sounds are turned off, so the shots play nothing.
    sounds.setEnabled(false);
    SavedGames store(dir.path(), clock);
    // The shot player's slots are written before any window that reads the store is made.
    store.write_default_slots(QStringLiteral("SHOT0001"), QStringLiteral("Оксана"));
    g.PlayerName = QStringLiteral("Оксана");
    g.PlayerCode = QStringLiteral("SHOT0001");
    Form2 form2(g, store, random, offline, sounds);
    Results results(form2, g, store, offline);

    BoxDialogs dialogs;
    Form1 form1(g, store, clock, random, dialogs);
    form1.show_question();
    save(&form1, out, "start-question");
    form1.Command1_Click(0); // Так: a new name
    save(&form1, out, "start-new-name");
    // Three registered players, so the name list shown next has entries to choose from.
    for (const char* name : {"Оксана", "Тарас", "Ґанна Квітка-Основ'яненко"})
        register_player(store, clock, random, QString::fromUtf8(name));
    form1.Command1_Click(3); // back to the question
    form1.Command1_Click(1); // Ні: choose a name
    form1.Combo1->setCurrentIndex(1);
    save(&form1, out, "start-choose-name");
    form1.show();
    QTest::qWait(200);
    // The open list is a separate window, so it is grabbed directly. save would show and hide the
    // start window instead.
    form1.Combo1->showPopup();
    QTest::qWait(300);
    form1.Combo1->view()->window()->grab().save(out + "/start-name-list.png");
    form1.Combo1->hidePopup();
    form1.hide();

    {
        // The message boxes are built here, with Так and Ні on their buttons.
        QMessageBox box(QMessageBox::Question, QStringLiteral("Увага!"),
                        QStringLiteral("Ви дійсно бажаєте вилучити гравця?"),
                        QMessageBox::Yes | QMessageBox::No);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("Так"));
        box.button(QMessageBox::No)->setText(QStringLiteral("Ні"));
        save(&box, out, "message-question");
        QMessageBox warn(
            QMessageBox::Warning, QStringLiteral("Увага!"),
            QStringLiteral("Неможливо завантажити результати!\nПеревірте з'єднання з Інтернет або "
                           "спробуйте повторити дану операцію дещо пізніше..."),
            QMessageBox::Ok);
        save(&warn, out, "message-warning");
        PlayerNameBox name(QStringLiteral("Введіть ім'я гравця № 2:"));
        name.setWindowTitle(QStringLiteral("Увага!"));
        name.Text1->setText(QStringLiteral("Марко"));
        save(&name, out, "player-name-or-computer");
    }

    g.GameType = 1;
    form2.new_game();
    const char* const one[5] = {"R..G.B", ".BB...", "..RGG.", "G...R.", "BR..G."};
    // The fixed board replaces the one new_game set up.
    fill_board(g, one);
    g.Score1 = 12;
    form2.redraw();
    save(&form2, out, "game-one-player");

    // A chosen balloon, shaking in its light.
    form2.show();
    form2.flow().Image1_Click(cell_index(4, 3));
    QTest::qWait(250);
    save(&form2, out, "game-selected");
    form2.flow().Image1_Click(cell_index(4, 3));

    // The keyboard's cursor: shown in the middle by the first arrow, then one cell to the right.
    form2.show();
    // Keys go to the central widget, which takes the focus first.
    QWidget* board = form2.centralWidget();
    board->setFocus();
    QTest::keyClick(board, Qt::Key_Right);
    QTest::keyClick(board, Qt::Key_Right);
    save(&form2, out, "game-cursor");
    // The mouse puts it away again.
    if (auto* cell = board->findChild<QWidget*>(QStringLiteral("Image1_0"))) {
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), cell->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(cell, &move);
    }

    // The last frame of a burst, held for the picture.
    form2.show();
    g.Board(3, 3) = -1;
    g.Board(4, 3) = -1;
    g.Board(5, 3) = -1;
    for (int pass = 0; pass < 21; ++pass)
        for (int x = 3; x <= 5; ++x)
            form2.shrink_cell(cell_index(x, 3));
    form2.redraw();
    QTest::qWait(100);
    // The window is grabbed directly rather than through save, which would hide it between the two
    // burst frames.
    form2.grab().save(out + "/game-burst-shrunk.png");
    for (int x = 3; x <= 5; ++x)
        g.Board(x, 3) = 0;
    form2.redraw();
    // Stopping the pop timer holds the pop frame for the next grab.
    if (auto* popTimer = form2.findChild<QTimer*>(QStringLiteral("PopTimer"))) popTimer->stop();
    QTest::qWait(50);
    form2.grab().save(out + "/game-burst-pop.png");
    form2.hide();
    // Hides the pop pictures left over from the burst, then restores the first board and its
    // layout for the next game.
    for (PictureBox* pop : form2.findChildren<PictureBox*>(QRegularExpression(QStringLiteral("^Pop_"))))
        pop->hide();
    fill_board(g, one);
    form2.layout_pass();
    form2.redraw();

    g.GameType = 3;
    g.PlayerName1 = QStringLiteral("Оксана");
    g.PlayerName2 = QStringLiteral("Тарас");
    g.PlayerName3 = QStringLiteral("Ґанна Квітка-Основ'яненко з Великого Полтавського краю");
    g.GameState = 0;
    // The three names and a game state of 0 are saved to the store before the next new_game.
    store.Save_Game(g);
    form2.new_game();
    const char* const three[5] = {"RB.G..", "GGR.B.", ".RB.RG", "B.G.R.", "G.BR.B"};
    fill_board(g, three);
    g.Score1 = 4;
    g.Score2 = 7;
    g.Score3 = 2;
    g.CurrentPlayer = 2;
    form2.redraw();
    save(&form2, out, "game-three-players");

    // The same board as a three-player Internet game: the chat under it and the busy label blinking.
    g.GameType = 6;
    form2.redraw();
    form2.set_chat_controls_visible(true);
    form2.set_send_enabled(true);
    form2.show_chat_page(QStringLiteral("<p><b>Тревонія:</b> Оксана запрошує до гри!</p>"
                                        "<p><b>Тарас:</b> Добрий вечір! Граю синіми.</p>"
                                        "<p><b>Ґанна:</b> Я тут, почнімо.</p>"));
    form2.set_busy_label_visible(true);
    save(&form2, out, "game-internet-chat");
    form2.set_busy_label_visible(false);

    // The names for the finished result. The draw reuses the first two names with 30 each and no
    // third name.
    const FinalScores f{41,
                        37,
                        12,
                        QStringLiteral("Оксана"),
                        QStringLiteral("Тарас"),
                        QStringLiteral("Ґанна Квітка-Основ'яненко з Великого Полтавського краю")};
    Outcome victory = one_player_outcome(1, 57, 3);
    results.open_result(victory, 1);
    // results.form picks the window that open_result filled for each kind of result.
    save(results.form(ResultKind::Victory), out, "result-victory");
    results.open_result(one_player_outcome(1, 9, 0), 1);
    save(results.form(ResultKind::Defeat), out, "result-defeat");
    results.open_result(local_outcome(3, f), 3);
    save(results.form(ResultKind::Finished), out, "result-finished");
    results.open_result(local_outcome(2, FinalScores{30, 30, 0, f.name1, f.name2, {}}), 2);
    save(results.form(ResultKind::Draw), out, "result-draw");

    // Ten rows scoring 120, 109 and so on down to 21, with a long name in the third row.
    for (int i = 0; i < 10; ++i)
        results.records().rows[i] = {QStringLiteral("Гравець %1").arg(i + 1), 120 - 11 * i};
    results.records().rows[2].name = QStringLiteral("Ґанна Квітка-Основ'яненко з Полтави");
    results.Show_Records(0);
    save(results.records_window(), out, "records");
    results.Show_Records(2);
    save(results.records_window(), out, "records-vembo");

    Options options;
    Form3 form3(options, &form2);
    form3.show();
    form3.Command1->setFocus();
    save(&form3, out, "options");
    Form4 form4(&form2);
    save(&form4, out, "rules");
    Form5 form5(&form2);
    save(&form5, out, "developers");

    Form11 form11(&form2);
    save(&form11, out, "network-choice");
    Form12 form12(&form2);
    // The same window is prepared twice, first with 5 and then with 9.
    form12.prepare(5);
    save(&form12, out, "network-invite-two");
    form12.prepare(9);
    QTest::mouseClick(form12.Text1, Qt::LeftButton);
    QTest::keyClicks(form12.Text1, QStringLiteral("taras.kvitka@ukr.net"));
    // The window's timer handler is called directly here, in place of waiting for its timer to
    // fire.
    form12.Timer1_Timer();
    form12.setFocus(); // no box selected in the picture
    save(&form12, out, "network-invite-three");
    Form13 form13(&form2);
    form13.prepare(8);
    QTest::keyClicks(form13.Text1, QStringLiteral("shot0001k7q2"));
    form13.Timer1_Timer();
    save(&form13, out, "network-join");

    Form14 form14(&form2);
    form14.prepare({}, {});
    save(&form14, out, "account");
    form14.prepare(QStringLiteral("ganna.kvitka"), QStringLiteral("таємний пароль"));
    form14.setFocus();
    save(&form14, out, "account-filled");
    // A real site's name is longer than the loopback address: the words must still fit.
    qputenv("TREVONIA_SERVER", "https://trevonia.example.org/");
    form14.prepare(QStringLiteral("ganna.kvitka"), {});
    save(&form14, out, "account-long-host");
    // Returns 0 even when a picture could not be written, since save only gives a warning.
    return 0;
}
