#include "game/clock.h"
#include "game/form2.h"
#include "game/network_play.h"
#include "game/random_source.h"
#include "players/roster.h"
#include "players/saved_games.h"
#include "shell/sound_effects.h"

#include <QApplication>
#include <QMessageBox>
#include <QTime>

using namespace trevonia;

namespace {

QString new_player_code(RandomSource& random)
{
    static const QString chars = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    QString code;
    for (int i = 0; i < 8; ++i) code += chars.at(static_cast<int>(random.next() * chars.size()));
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Тревонія"));

    const QString folder = QCoreApplication::applicationDirPath();
    Clock clock;
    SeededRandom random(static_cast<unsigned>(QTime::currentTime().msecsSinceStartOfDay()));
    Game game;
    SavedGames store(folder, clock);
    NetworkPlay offline;
    SoundEffects sounds;

    QString error;
    Roster roster;
    if (!check_roster(folder, roster, &error)) {
        QMessageBox::warning(nullptr, QStringLiteral("Увага!"), QStringLiteral("Неможливо підготувати дані гри!\n") + error);
        return 1;
    }
    // Until the start window lands, the game plays as the newest player, made on first run.
    if (roster.used_count() == 0) {
        const QDateTime now = clock.now();
        roster.RosterNames[1] = QStringLiteral("Гравець");
        roster.RosterCodes[1] = new_player_code(random);
        roster.RosterDates[1] = now.toString(QStringLiteral("dd.MM.yyyy"));
        roster.RosterTimes[1] = now.toString(QStringLiteral("HH:mm:ss"));
        if (!write_roster(folder, roster, &error) ||
            !store.write_default_slots(roster.RosterCodes[1], roster.RosterNames[1])) {
            QMessageBox::warning(nullptr, QStringLiteral("Увага!"),
                                 QStringLiteral("Неможливо зареєструвати гравця!\n") + (error.isEmpty() ? store.last_error() : error));
            return 1;
        }
    }
    game.PlayerName = roster.RosterNames[1];
    game.PlayerCode = roster.RosterCodes[1];
    game.GameType = 1;

    Form2 window(game, store, random, offline, sounds);
    window.show();
    window.new_game();
    return app.exec();
}
