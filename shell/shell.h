#pragma once
// The shell around the game: music, commentary, options, pause, the way out, and the help windows.
// It wires itself to the game window's menu and timers, the result windows and the start window.
#include "shell/shell_flow.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QWidget;

namespace trevonia {

class Form2;
class Form3;
class Form4;
class Form5;
class NetworkLink;
class RandomSource;
class Results;
class SoundEffects;

class Shell : public QObject, private ShellView {
    Q_OBJECT
public:
    // Without players given, the real MP3 players are made.
    Shell(const QString& programFolder, RandomSource& random, Form2& form2, NetworkLink& net,
          SoundEffects& sounds, Results& results, QWidget* startWindow = nullptr,
          std::unique_ptr<MediaPlayer> musicPlayer = nullptr,
          std::unique_ptr<MediaPlayer> commentPlayer = nullptr);
    ~Shell() override;

    // The start window, when it is made after the shell: its close box ends the program.
    void set_start_window(QWidget* form1);
    // From the start window's load: options all on, and track 01 begins.
    void start_music();

    void show_options();
    void show_rules();
    void show_developers();
    void Pause_Game();
    void Quit_Game();

    Options options;
    Music& music() { return *music_; }
    Commentary& commentary() { return *commentary_; }
    ShellFlow& flow() { return *flow_; }
    // Made on first use.
    Form3* form3();
    Form4* form4();
    Form5* form5();

    // The pause box; tests answer it instead of the player.
    std::function<void()> pause_box;
    // The end of the program; tests watch it instead.
    std::function<void()> exit_program;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ShellView
    bool timer_enabled(int timer) const override;
    void set_timer_enabled(int timer, bool on) override;
    void show_pause_box() override;
    void close_windows() override;
    void end_program() override;

    void wire_menu();
    void apply_options();

    Form2& form2_;
    // "Пауза" cancels a running server request; "Вийти" is refused while one runs.
    NetworkLink& net_;
    SoundEffects& sounds_;
    Results& results_;
    QPointer<QWidget> startWindow_;
    std::unique_ptr<MediaPlayer> musicPlayer_;
    std::unique_ptr<MediaPlayer> commentPlayer_;
    std::unique_ptr<Music> music_;
    std::unique_ptr<Commentary> commentary_;
    std::unique_ptr<ShellFlow> flow_;
    // Owned by the game window, like every window it opens.
    QPointer<Form3> form3_;
    QPointer<Form4> form4_;
    QPointer<Form5> form5_;
};

} // namespace trevonia
