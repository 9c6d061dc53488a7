// Screenshots of every window with a game in progress, for looking at the art and the layouts.
// Usage: trevonia_shots OUTPUT_FOLDER (run under a real X server, see scripts/screenshots.sh).
#include "game/board.h"
#include "game/form2.h"
#include "outcome/form10.h"
#include "outcome/result_form.h"
#include "outcome/results_ui.h"
#include "players/box_dialogs.h"
#include "players/form1.h"
#include "players/registration.h"
#include "players/saved_games.h"
#include "shell/form3.h"
#include "shell/form4.h"
#include "shell/form5.h"
#include "shell/options.h"
#include "shell/sound_effects.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace trevonia;

namespace {

void save(QWidget* w, const QString& folder, const QString& name)
{
    w->show();
    w->raise();
    QTest::qWait(300);
    const QString path = folder + '/' + name + ".png";
    if (!w->window()->grab().save(path)) qWarning("cannot write %s", qPrintable(path));
    w->hide();
}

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
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("shots");
    QDir().mkpath(out);
    QTemporaryDir dir;
    Clock clock;
    SeededRandom random(5);
    Game g;
    NetworkPlay offline;
    SoundEffects sounds;
    sounds.setEnabled(false);
    SavedGames store(dir.path(), clock);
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

    g.GameType = 1;
    form2.new_game();
    const char* const one[5] = {"R..G.B", ".BB...", "..RGG.", "G...R.", "BR..G."};
    fill_board(g, one);
    g.Score1 = 12;
    form2.redraw();
    save(&form2, out, "game-one-player");

    g.GameType = 3;
    g.PlayerName1 = QStringLiteral("Оксана");
    g.PlayerName2 = QStringLiteral("Тарас");
    g.PlayerName3 = QStringLiteral("Ґанна");
    g.GameState = 0;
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

    const FinalScores f{
        41, 37, 12, QStringLiteral("Оксана"), QStringLiteral("Тарас"), QStringLiteral("Ґанна")};
    Outcome victory = one_player_outcome(1, 57, 3);
    results.open_result(victory, 1);
    save(results.form(ResultKind::Victory), out, "result-victory");
    results.open_result(one_player_outcome(1, 9, 0), 1);
    save(results.form(ResultKind::Defeat), out, "result-defeat");
    results.open_result(local_outcome(3, f), 3);
    save(results.form(ResultKind::Finished), out, "result-finished");
    results.open_result(local_outcome(2, FinalScores{30, 30, 0, f.name1, f.name2, {}}), 2);
    save(results.form(ResultKind::Draw), out, "result-draw");

    for (int i = 0; i < 10; ++i)
        results.records().rows[i] = {QStringLiteral("Гравець %1").arg(i + 1), 120 - 11 * i};
    results.Show_Records(0);
    save(results.records_window(), out, "records");

    Options options;
    Form3 form3(options, &form2);
    save(&form3, out, "options");
    Form4 form4(&form2);
    save(&form4, out, "rules");
    Form5 form5(&form2);
    save(&form5, out, "developers");
    return 0;
}
