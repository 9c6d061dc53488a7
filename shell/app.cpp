#include "shell/app.h"

#include "game/data_paths.h"
#include "game/form2.h"
#include "outcome/results_ui.h"
#include "players/data_root.h"
#include "players/form1.h"
#include "players/game_menu.h"
#include "players/roster.h"
#include "shell/shell.h"
#include "shell/sound_effects.h"
#include "ui/box_dialogs.h"
#include "ui/picture_button.h"

#include <QMessageBox>
#include <QTime>

namespace trevonia {

App::App(const QString& programFolder, QObject* parent)
    : QObject(parent), folder(programFolder),
      random(static_cast<unsigned>(QTime::currentTime().msecsSinceStartOfDay())),
      store(programFolder, clock, nullptr, player_data_root(programFolder)),
      sounds(std::make_unique<SoundEffects>()), dialogs(std::make_unique<BoxDialogs>())
{
    store.set_dialogs(dialogs.get());
    form2 = std::make_unique<Form2>(game, store, random, offline, *sounds);
    form2->set_dialogs(*dialogs);
    results = std::make_unique<Results>(*form2, game, store, offline);
    form1 = std::make_unique<Form1>(game, store, clock, random, *dialogs);
    menu = std::make_unique<GameMenu>(*form1, *form2, *dialogs, offline);
    results->change_user = [this] { menu->change_user1(); };
    shell = std::make_unique<Shell>(folder, random, *form2, offline, *sounds, *results, form1.get());
    set_options_and_start_music = [this] { shell->start_music(); };
    Hover::play_click = [this] { sounds->Play_Sound(sound_file(folder, QStringLiteral("blank.wav"))); };
}

App::~App()
{
    // The hover click outlives no program: it would play through sounds that are gone.
    Hover::play_click = nullptr;
}

bool App::start()
{
    random.reseed(static_cast<unsigned>(clock.now().time().msecsSinceStartOfDay()));
    QString error;
    Roster roster;
    if (!check_roster(store.data_root(), roster, &error)) {
        QMessageBox::warning(nullptr, QStringLiteral("Увага!"),
                             QStringLiteral("Неможливо підготувати дані гри!\n") + error);
        return false;
    }
    if (set_options_and_start_music) set_options_and_start_music();
    form1->show_question();
    form1->show();
    return true;
}

} // namespace trevonia
