#include "shell/app.h"

#include "game/form2.h"
#include "outcome/results_ui.h"
#include "players/data_paths.h"
#include "players/roster.h"
#include "shell/sound_effects.h"
#include "ui/picture_button.h"

#include <QMessageBox>
#include <QTime>

namespace trevonia {

namespace {

QString new_player_code(RandomSource& random)
{
    static const QString chars = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    QString code;
    for (int i = 0; i < 8; ++i) code += chars.at(static_cast<int>(random.next() * chars.size()));
    return code;
}

} // namespace

App::App(const QString& programFolder, QObject* parent)
    : QObject(parent), folder(programFolder),
      random(static_cast<unsigned>(QTime::currentTime().msecsSinceStartOfDay())), store(programFolder, clock),
      sounds(std::make_unique<SoundEffects>())
{
    form2 = std::make_unique<Form2>(game, store, random, offline, *sounds);
    results = std::make_unique<Results>(*form2, game, store, offline);
    Hover::play_click = [this] { sounds->Play_Sound(sound_file(folder, QStringLiteral("blank.wav"))); };
}

App::~App() = default;

bool App::start()
{
    QString error;
    Roster roster;
    if (!check_roster(folder, roster, &error)) {
        QMessageBox::warning(nullptr, QStringLiteral("Увага!"), QStringLiteral("Неможливо підготувати дані гри!\n") + error);
        return false;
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
                                 QStringLiteral("Неможливо зареєструвати гравця!\n") +
                                     (error.isEmpty() ? store.last_error() : error));
            return false;
        }
    }
    game.PlayerName = roster.RosterNames[1];
    game.PlayerCode = roster.RosterCodes[1];
    game.GameType = 1;
    form2->show();
    form2->new_game();
    return true;
}

} // namespace trevonia
