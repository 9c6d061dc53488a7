#pragma once
// Game clients without a display, playing against a real trevonia-server the test starts: each with its
// own data folder and player, the turn cycle on a fake board view whose timers the test ticks, and the
// network game on the window's real HTTP client.
#include "../server/server_harness.h"
#include "../support/fake_dialogs.h"
#include "../support/fake_network_view.h"
#include "../support/fake_view.h"
#include "../support/flow_fixture.h"
#include "game/clock.h"
#include "game/game_flow.h"
#include "net/network_game.h"
#include "net/qt_http_client.h"
#include "net/wait_guard.h"
#include "players/saved_games.h"

#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace trevonia::test {

struct Move {
    int fromX, fromY, toX, toY;
};

// Legal moves for the seat that has the turn, picked from a seeded sequence; a move that bursts a line of
// the mover's colour is often preferred, so that games score.
class MovePicker {
public:
    explicit MovePicker(unsigned seed) : rng_(seed) {}
    std::optional<Move> pick(const Game& g);

private:
    std::mt19937 rng_;
};

// The board's 30 cell codes, row by row, for messages and comparisons.
QString board_digits(const BoardGrid& board);

class NetClient {
public:
    // `folder` is the program folder (it may hold the files of an earlier run); `serverBase` ends in "/".
    NetClient(const QString& folder, const QString& serverBase, unsigned seed);

    // A new player on this computer, signed in.
    bool register_player(const QString& name);
    // Signs in the newest player of the list, on the game type saved last, as a new run of the game does.
    bool sign_in();

    // The game menu's "Нова гра" of a one-player network type: a fresh board, saved and sent.
    void new_one_player_game(int type);
    // "Нова гра" of a two- or three-player network type, then Form11 "Запросити" and Form12 "Запросити".
    void invite(int type, const QString& address2, const QString& address3 = {});
    // "Нова гра" of the type, then Form11 "Приєднатися" and Form13 "Приєднатися" with the code.
    JoinResult join(int type, const QString& code);

    bool my_turn() const { return g.CurrentPlayer == g.MySeat; }
    bool ended() const { return view.lost > 0; }
    // Clicks the source, then the target, and runs the walk and the burst to the turn change.
    void play(const Move& move);
    // The skip-turn button, run to the turn change.
    void skip_turn();
    // One tick of the move poller when it runs, with any replay it starts run to its end.
    void poll_tick();
    // One tick of the chat timer when it runs.
    void chat_tick();
    // Runs the shake, walk and burst timers while any of them is on; false when they never stopped.
    bool settle();

    // What the player has been told in boxes, on the board or by being sent back to the start.
    QStringList complaints() const;

    QString folder;
    Clock clock;
    Game g;
    FakeView view;
    FakeDialogs dialogs;
    FakeNetworkView netView;
    SavedGames store;
    SeededRandom random;
    WaitGuard guard;
    QtHttpClient http;
    NetworkGame net;
    GameFlow flow;
};

// Ticks the pollers of all clients until `done` holds; false when it did not within the time.
bool poll_until(const QList<NetClient*>& clients, const std::function<bool()>& done, int timeoutMs = 30000);

// The client whose seat has the turn, or none when no seat has it or more than one think they do.
NetClient* mover(const QList<NetClient*>& clients);

// The clients agree on the board, the scores and whose turn it is; the differences otherwise.
QString disagreement(const QList<NetClient*>& clients);

// Every client has seen its game end.
bool all_ended(const QList<NetClient*>& clients);
// Every client shows the same board and the same seat to move.
bool same_board_and_turn(const QList<NetClient*>& clients);

// The seat with the turn moves (or skips when it has no move); the others poll until they show it. The
// mover's own poller ticks meanwhile, or, as when a friend answers quickly, not before the next turn.
void play_turn(const QList<NetClient*>& clients, std::vector<MovePicker>& pickers, bool moverPolls = true);

// A real trevonia-server for the clients of one test, on a fixed loopback port, so that one started again
// comes back where the clients look; TREVONIA_SERVER names it while this lives. Each client's data
// folder goes with it.
class LiveServer {
public:
    LiveServer();
    ~LiveServer();
    LiveServer(const LiveServer&) = delete;
    LiveServer& operator=(const LiveServer&) = delete;

    // Starts it, or starts it again after stop(); false, with its log shown, when it does not listen.
    bool start();
    bool stop() { return server_ && server_->stop(); }
    ServerProcess& process() { return *server_; }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/").arg(port_); }
    QString data() const { return data_.path(); }
    QString mail() const { return data_.filePath(QStringLiteral("mail")); }
    quint16 port() const { return port_; }
    // Of every server started so far.
    QByteArray log();
    QString new_folder();

private:
    QTemporaryDir data_;
    quint16 port_ = 0;
    std::unique_ptr<ServerProcess> server_;
    QByteArray pastLogs_; // of the servers stopped and started again
    std::vector<std::unique_ptr<QTemporaryDir>> folders_;
};

} // namespace trevonia::test
