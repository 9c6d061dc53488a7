/*
 * Joins the game window, the network link, the game sounds and the result windows to a ShellFlow
 * that holds the pause and quit procedures, with the shell itself acting as that flow's ShellView.
 * The constructor makes the players, Music and Commentary first, then the flow, and only then
 * wires the menu, the comment tick and the close filters, since every handler reaches flow_. The
 * options, rules and developers windows are made on first use, as children of the game window. A
 * close box on the start or game window becomes Quit_Game, which closes every window and calls
 * exit_program.
 */
#include "shell/shell.h"

#include "game/form2.h"
#include "game/network_link.h"
#include "outcome/results_ui.h"
#include "shell/form3.h"
#include "shell/form4.h"
#include "shell/form5.h"
#include "shell/qt_media_player.h"
#include "shell/sound_effects.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QTimer>

namespace trevonia {

Shell::Shell(const QString& programFolder, RandomSource& random, Form2& form2, NetworkLink& net,
             SoundEffects& sounds, Results& results, QWidget* startWindow,
             std::unique_ptr<MediaPlayer> musicPlayer, std::unique_ptr<MediaPlayer> commentPlayer)
    : form2_(form2), net_(net), sounds_(sounds), results_(results), musicPlayer_(std::move(musicPlayer)),
      commentPlayer_(std::move(commentPlayer))
{
    // A null player passed in is replaced here, so Music and Commentary below are always given a
    // real player to hold by reference.
    if (!musicPlayer_) musicPlayer_ = std::make_unique<QtMediaPlayer>();
    if (!commentPlayer_) commentPlayer_ = std::make_unique<QtMediaPlayer>();
    music_ = std::make_unique<Music>(programFolder, random, *musicPlayer_, options);
    commentary_ = std::make_unique<Commentary>(programFolder, random, *commentPlayer_, options);
    // The music is ducked for as long as the commentary speaks; the lambda captures this, and
    // commentary_ is owned by this shell, so it cannot call into a destroyed one.
    commentary_->speaking = [this](bool on) { music_->duck(on); };
    // The cast picks the ShellView base, which is private, so this conversion is only allowed
    // inside Shell's own members.
    flow_ = std::make_unique<ShellFlow>(static_cast<ShellView&>(*this), options, *music_, *commentary_);

    pause_box = [this] {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Пауза!"),
                        QStringLiteral("Для продовження гри натисніть на кнопку!"), QMessageBox::Ok, &form2_);
        box.exec();
    };
    exit_program = [] {
        QCoreApplication::exit(0);
        // Before the event loop has started, exit() has nothing to end; the loop ends as it starts.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    };

    // Wired after flow_ exists, because the menu handlers, the comment tick and the close filter
    // all go through it.
    wire_menu();
    connect(&form2_, &Form2::commentTick, this, [this] { commentary_->Timer4_Timer(); });
    results_.quit = [this] { Quit_Game(); };
    form2_.installEventFilter(this);
    set_start_window(startWindow);
}

Shell::~Shell()
{
    // Results is only referenced, not owned, so its quit callback is cleared to keep it from
    // calling Quit_Game on a destroyed shell.
    results_.quit = nullptr;
}

void Shell::set_start_window(QWidget* form1)
{
    // Replacing the start window drops the filter from the old one, so its close box no longer
    // quits; a deleted old window reads as null and is skipped.
    if (startWindow_) startWindow_->removeEventFilter(this);
    startWindow_ = form1;
    if (form1) form1->installEventFilter(this);
}

void Shell::wire_menu()
{
    const GameMenuItems& items = form2_.menu_items();
    // Each action is enabled and connected with this as the context object, so the connection goes
    // away with the shell.
    auto command = [this](QAction* item, auto handler) {
        item->setEnabled(true);
        connect(item, &QAction::triggered, this, handler);
    };
    command(items.options_game, [this] { show_options(); });
    command(items.rules_game, [this] { show_rules(); });
    command(items.autors_game, [this] { show_developers(); });
    command(items.game_pause, [this] {
        if (net_.busy()) net_.cancel_transfer();
        Pause_Game();
    });
    // The game window closes itself on "Вийти"; the way out goes through Quit_Game instead.
    disconnect(items.end_game, &QAction::triggered, &form2_, nullptr);
    command(items.end_game, [this] {
        // The request finishes first; the player tries again when it is done.
        if (net_.busy()) return;
        form2_.set_timer(GameTimer::Walk, false);
        Quit_Game();
    });
}

void Shell::start_music()
{
    flow_->start_up();
    // start_up has just reset the options, so the game sounds and an already made options window
    // are brought in line with the reset values.
    sounds_.setEnabled(options.sounds);
    if (form3_) form3_->load_options();
}

Form3* Shell::form3()
{
    if (!form3_) {
        // Parented to the game window, so it is deleted with it; the QPointer then reads null and
        // the next call makes a new one.
        form3_ = new Form3(options, &form2_);
        form3_->setWindowModality(Qt::ApplicationModal);
        connect(form3_, &Form3::optionsChanged, this, [this] { sounds_.setEnabled(options.sounds); });
        connect(form3_, &Form3::applyRequested, this, &Shell::apply_options);
    }
    return form3_;
}

Form4* Shell::form4()
{
    if (!form4_) {
        form4_ = new Form4(&form2_);
        form4_->setWindowModality(Qt::ApplicationModal);
        form4_->centre_on_owner();
    }
    return form4_;
}

Form5* Shell::form5()
{
    if (!form5_) {
        form5_ = new Form5(&form2_);
        form5_->setWindowModality(Qt::ApplicationModal);
        form5_->centre_on_owner();
        // Once closed, it comes back at the game window's corner rather than in the middle.
        connect(form5_, &Form5::closed, this, [this] { form5_->move(form2_.pos()); });
    }
    return form5_;
}

void Shell::show_options()
{
    Form3* f = form3();
    f->load_options();
    f->centre_on_owner();
    f->show();
    f->activateWindow();
}

void Shell::show_rules()
{
    form4()->show();
    form4_->activateWindow();
}

void Shell::show_developers()
{
    form5()->show();
    form5_->activateWindow();
}

// Reached only through Form3's applyRequested signal, so form3_ exists here.
void Shell::apply_options()
{
    flow_->accept_options();
    form3_->hide();
}

void Shell::Pause_Game()
{
    flow_->Pause_Game();
}

void Shell::Quit_Game()
{
    flow_->Quit_Game();
}

bool Shell::eventFilter(QObject* watched, QEvent* event)
{
    // The close box of the start window and of the game window ends the program; while the quit
    // sequence closes them, the close goes through.
    if (event->type() == QEvent::Close && !flow_->quitting() &&
        (watched == &form2_ || (startWindow_ && watched == startWindow_.data()))) {
        // Ignoring the close keeps the window open for now; Quit_Game then closes it itself, and
        // that second close passes because quitting() is then true.
        event->ignore();
        Quit_Game();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

bool Shell::timer_enabled(int timer) const
{
    // The number is cast straight to GameTimer, so timer 4 means whichever enumerator has the
    // value 4.
    return form2_.timer_running(static_cast<GameTimer>(timer));
}

void Shell::set_timer_enabled(int timer, bool on)
{
    form2_.set_timer(static_cast<GameTimer>(timer), on);
}

void Shell::show_pause_box()
{
    pause_box();
}

void Shell::close_windows()
{
    // Forms not made yet read as null and are skipped below; for example, with only the options
    // window ever opened, form4_ and form5_ are null and only three named windows plus any other
    // top-level ones are closed.
    QList<QPointer<QWidget>> order{startWindow_, &form2_, form3_.data(), form4_.data(), form5_.data()};
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!order.contains(w)) order << w;
    for (const QPointer<QWidget>& w : order)
        if (w && w->isVisible()) w->close();
    // Some windows only hide themselves, or show another on closing; by now none may stay.
    for (const QPointer<QWidget>& w : order)
        if (w && w->isVisible()) w->hide();
}

void Shell::end_program()
{
    exit_program();
}

} // namespace trevonia
