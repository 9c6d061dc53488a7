/*
 * Connects the game window's end of a game and its records menu to the result and records windows.
 * Result windows are made once per kind and kept for reuse, and one Records object serves the
 * local menu item, the server menu items and the end of a game. Pressing Далі in a result window
 * finishes a network game's bookkeeping, closes the window and starts a new game.
 */
#include "outcome/results_ui.h"

#include "game/form2.h"
#include "game/game_types.h"
#include "game/network_link.h"
#include "outcome/form10.h"
#include "outcome/result_form.h"
#include "players/saved_games.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace trevonia {

Results::Results(Form2& form2, Game& g, SavedGames& store, NetworkLink& net, QObject* parent)
    : QObject(parent), form2_(form2), g_(g), store_(store), net_(net), front_(form2)
{
    connect(&form2_, &Form2::lost, this, &Results::Lost);
    const GameMenuItems& items = form2_.menu_items();
    items.records_normal->setEnabled(true);
    connect(items.records_normal, &QAction::triggered, this, [this] {
        // A damaged table is still shown after the warning, with what could be read of it.
        if (!records_.Read_Records(store_.data_root())) {
            const FileWarning w = damaged_table(store_.data_root());
            warn(w.line1, w.line2);
        }
        Show_Records(0);
    });
    items.recoeds_internet->setEnabled(true);
    connect(items.recoeds_internet, &QAction::triggered, this, [this] { Show_Server_Records(4); });
    items.records_vembo->setEnabled(true);
    connect(items.records_vembo, &QAction::triggered, this, [this] { Show_Server_Records(7); });
}

Results::~Results() = default;

ResultForm* Results::form(ResultKind kind)
{
    // operator[] makes an empty slot on first use, so each kind's window and its connections are
    // created once.
    auto& slot = forms_[kind];
    if (!slot) {
        slot = std::make_unique<ResultForm>(kind, &form2_);
        ResultForm* f = slot.get();
        connect(f, &ResultForm::next, this, [this, f] { next(f); });
        // A close request goes to quit when it is set and otherwise quits the application.
        connect(f, &SmallWindow::closeRequested, this, [this] {
            if (quit)
                quit();
            else
                QApplication::quit();
        });
    }
    return slot.get();
}

Form10* Results::records_window()
{
    if (!form10_) {
        form10_ = std::make_unique<Form10>(&form2_);
        connect(form10_.get(), &Form10::closed, this, [this] { front_.close(form10_.get()); });
    }
    return form10_.get();
}

void Results::Show_Records(int kind)
{
    Form10* f = records_window();
    f->Show_Records(records_.rows, kind);
    f->centre_on_owner();
    front_.open(f, FrontWindows::Layer::Records);
}

void Results::Show_Server_Records(int gameType)
{
    // A transfer still under way is cancelled before the records are fetched.
    if (net_.busy()) net_.cancel_transfer();
    // A reply that is no records table (a web page for a missing file) is no better than none.
    if (!records_.Parse_Server_Records(net_.server_records(gameType))) {
        warn(QStringLiteral("Неможливо завантажити результати!"),
             QStringLiteral("Перевірте з'єднання з Інтернет або спробуйте повторити дану операцію дещо "
                            "пізніше..."));
        return;
    }
    // The local table is shown as kind 0; server tables are kind 2 for rated types and 1
    // otherwise.
    Show_Records(game_type(gameType).rated ? 2 : 1);
}

void Results::open_result(const Outcome& outcome, int players)
{
    if (outcome.window == ResultKind::None) return;
    ResultForm* f = form(outcome.window);
    f->fill(outcome, players);
    f->centre_on_owner();
    front_.open(f, FrontWindows::Layer::Result);
}

void Results::next(ResultForm* f)
{
    if (is_network_multi_player(g_.GameType)) {
        // The game is cleared and saved before its state is sent, and only the seat whose turn it
        // is sends it.
        clear_network_game(g_, f->kind());
        if (!store_.Save_Game(g_)) warn(QStringLiteral("Гру не вдалося зберегти!"), store_.last_error());
        if (g_.CurrentPlayer == g_.MySeat) net_.Send_Game_Info(g_);
    }
    // Stops the banner's blinking before the window goes.
    if (f->Timer1) f->Timer1->stop();
    front_.close(f);
    form2_.new_game();
}

void Results::warn(const QString& line1, const QString& line2)
{
    form2_.warn(line1, line2);
}

void Results::change_user1()
{
    front_.close_all();
    if (change_user) change_user();
}

} // namespace trevonia
