#pragma once
// The game window with its result windows, on a temporary program folder, silent, with a network that
// only records what it is asked.
#include "fake_network_link.h"
#include "fake_view.h"
#include "form2_parts.h"
#include "game/board.h"
#include "game/data_paths.h"
#include "game/form2.h"
#include "outcome/results_ui.h"
#include "players/saved_games.h"
#include "ui/picture_box.h"
#include "window_helpers.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace trevonia {

struct GameWindowFixture {
    explicit GameWindowFixture(unsigned seed) : random(seed) {}

    QTemporaryDir dir;
    Clock clock;
    ScriptedRandom random;
    Game g;
    FakeNetworkLink net;
    RecordingSounds sounds;
    SavedGames store{dir.path(), clock};
    Form2 window{g, store, random, net, sounds};
    Results results{window, g, store, net};

    // A signed-in player's game of the type on the shown window, with the game's sound files in place
    // (they need only exist to be played).
    void start(int type)
    {
        QDir().mkpath(sound_file(dir.path(), QString()));
        for (const char* name : {"choice.wav", "step.wav", "ok.wav", "boom_red.wav", "boom_blue.wav",
                                 "boom_green.wav", "turn.wav"})
            QFile(sound_file(dir.path(), QString::fromLatin1(name))).open(QIODevice::WriteOnly);
        QVERIFY(store.write_default_slots(QStringLiteral("PLAY0001"), QStringLiteral("Оля")));
        g.PlayerName = QStringLiteral("Оля");
        g.PlayerCode = QStringLiteral("PLAY0001");
        g.GameType = type;
        window.show();
        window.new_game();
    }

    // The board as drawn from rows of 'R', 'B', 'G' and '.', shown at once.
    void put_board(const QStringList& rows)
    {
        g.Board = board_from(rows);
        window.redraw();
    }

    PictureBox* cell(int index) const { return parts::Image1(window, index); }
    QTimer* timer(int n) const { return parts::Timer(window, n); }
    void click(int x, int y) { QTest::mouseClick(cell(cell_index(x, y)), Qt::LeftButton); }
    // Preview k = 1..3 is Image1(30 + k).
    void click_preview(int k) { QTest::mouseClick(cell(30 + k), Qt::LeftButton); }
    void skip_turn() { QTest::mouseClick(parts::Command1(window), Qt::LeftButton); }

    // No walk, burst or turn change running and the board taking clicks.
    bool turn_over() const
    {
        return !timer(2)->isActive() && !timer(3)->isActive() && !timer(8)->isActive() &&
               cell(0)->isEnabled();
    }

    int played(const QString& sound) const { return int(sounds.played.count(sound)); }
};

} // namespace trevonia
