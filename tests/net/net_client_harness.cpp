/*
 * Drives networked games for tests. Each NetClient owns one player's game, store, HTTP link,
 * network layer and turn cycle, and feeds them clicks and timer ticks as the game window would.
 * MovePicker picks a random move that passes the walk check, now and then one that bursts a line
 * of the mover's colour. The free functions coordinate a list of clients: mover finds the one
 * whose turn it is, play_turn has it move or skip and then polls until boards and turns agree, and
 * disagreement prints each seat's view. LiveServer runs a server process and publishes its address
 * in TREVONIA_SERVER, so it must exist before the clients that read that setting.
 */
#include "net_client_harness.h"

#include "game/board.h"
#include "game/lines.h"
#include "game/walker.h"
#include "players/new_game_command.h"
#include "players/registration.h"
#include "players/roster.h"
#include "players/sign_in.h"

#include <QDeadlineTimer>
#include <QTest>

namespace trevonia::test {

namespace {

// Far more ticks than the longest walk and burst of one turn.
constexpr int SettleTicks = 1000;

// Tests the move on a copy of the game. A target with no free path is rejected before check_walk
// runs, and Clear_Mass follows the destination because it builds the distance map from it.
bool accepted(const Game& g, int fromX, int fromY, int toX, int toY)
{
    Game probe = g;
    probe.SelX = probe.WalkX = fromX;
    probe.SelY = probe.WalkY = fromY;
    probe.DestX = toX;
    probe.DestY = toY;
    probe.MovingColour = g.Board(fromX, fromY);
    if (shortest_walk(probe) < 0) return false;
    Clear_Mass(probe);
    return check_walk(probe) == Check::Accepted;
}

bool bursts_own_line(const Game& g, const Move& m)
{
    Game probe = g;
    // Moves the balloon on a copy and asks find_lines whether the mover's colour then has any
    // units to burst.
    const int colour = probe.Board(m.fromX, m.fromY);
    probe.Board(m.toX, m.toY) = colour;
    probe.Board(m.fromX, m.fromY) = Empty;
    return find_lines(probe).units[colour] > 0;
}

} // namespace

std::optional<Move> MovePicker::pick(const Game& g)
{
    // In multi-player games only the current player's balloons may move; otherwise any cell above
    // zero is a source.
    const bool multi = is_multi_player(g.GameType);
    QList<Move> moves, lines;
    for (int fx = 1; fx <= BoardColumns; ++fx)
        for (int fy = 1; fy <= BoardRows; ++fy) {
            const int colour = g.Board(fx, fy);
            if (colour <= 0 || (multi && colour != g.CurrentPlayer)) continue;
            for (int tx = 1; tx <= BoardColumns; ++tx)
                for (int ty = 1; ty <= BoardRows; ++ty) {
                    // Every empty target is tried against every source, each pair through the full
                    // walk check.
                    if (g.Board(tx, ty) != Empty || !accepted(g, fx, fy, tx, ty)) continue;
                    const Move m{fx, fy, tx, ty};
                    moves.append(m);
                    if (bursts_own_line(g, m)) lines.append(m);
                }
        }
    // Lines now and then: a picker that always bursts keeps a two-player board from ever filling.
    const QList<Move>& from = !lines.isEmpty() && rng_() % 8 == 0 ? lines : moves;
    if (from.isEmpty()) return std::nullopt;
    return from.at(qsizetype(rng_() % unsigned(from.size())));
}

// Digits run row by row, so with six columns (1,1) comes first, (6,1) sixth and (1,2) seventh.
QString board_digits(const BoardGrid& board)
{
    QString digits;
    for (int y = 1; y <= BoardRows; ++y)
        for (int x = 1; x <= BoardColumns; ++x)
            digits += QString::number(board(x, y));
    return digits;
}

NetClient::NetClient(const QString& folder_, const QString& serverBase, unsigned seed)
    : folder(folder_), store(folder_, clock, &dialogs), random(seed), http(guard, serverBase),
      net(g, http, store, random, dialogs, netView), flow(g, view, store, random, net)
{
    // Attaching needs flow and view, which exist only once the initializer list has run.
    net.attach(flow, view);
}

bool NetClient::register_player(const QString& name)
{
    Roster roster;
    if (!check_roster(folder, roster)) return false;
    const Registration reg = trevonia::register_player(store, clock, random, name);
    // The roster is checked first, and a registration that stops before RegisterStep::Done does
    // not sign in.
    return reg.step == RegisterStep::Done && sign_in();
}

bool NetClient::sign_in()
{
    Roster roster;
    return check_roster(folder, roster) && trevonia::sign_in(g, store, roster, 1);
}

void NetClient::new_one_player_game(int type)
{
    set_starting_values(g, type);
    // The starting values are saved before new_game runs.
    flow.save();
    flow.new_game();
}

void NetClient::invite(int type, const QString& address2, const QString& address3)
{
    set_starting_values(g, type);
    net.prepare_invitation();
    net.invite(address2, address3);
    // The invitation window closes onto the game window, which starts the game from the saved slot.
    flow.new_game();
}

JoinResult NetClient::join(int type, const QString& code)
{
    set_starting_values(g, type);
    const JoinResult joined = net.join(code);
    // Only a successful join starts the game; any other result leaves it unstarted for the caller
    // to inspect.
    if (joined == JoinResult::Joined) flow.new_game();
    return joined;
}

bool NetClient::settle()
{
    return run_move_timers(flow, view, SettleTicks);
}

void NetClient::play(const Move& m)
{
    flow.Image1_Click(cell_index(m.fromX, m.fromY));
    // The shake runs while the player looks for the target.
    if (view.running(GameTimer::Shake)) flow.Timer1_Timer();
    flow.Image1_Click(cell_index(m.toX, m.toY));
    // Settling runs the walk and burst to their end before play returns.
    settle();
}

void NetClient::skip_turn()
{
    flow.Command1_Click();
    settle();
}

void NetClient::poll_tick()
{
    // Does nothing unless the Poll timer is on. After a poll, settle runs any walk or burst the
    // poll started.
    if (!view.running(GameTimer::Poll)) return;
    net.Timer6_Timer();
    settle();
}

void NetClient::chat_tick()
{
    if (view.running(GameTimer::Chat)) net.Timer7_Timer();
}

QStringList NetClient::complaints() const
{
    // Collects warnings from the dialogs and the game view, plus a note when the network view sent
    // the player back to the start window.
    QStringList told = dialogs.warnings + view.warnings;
    if (netView.backToStart) told << QStringLiteral("sent back to the start window");
    return told;
}

bool all_ended(const QList<NetClient*>& clients)
{
    for (NetClient* c : clients)
        if (!c->ended()) return false;
    return true;
}

bool same_board_and_turn(const QList<NetClient*>& clients)
{
    // Each client is compared with the first, so an empty list counts as agreeing.
    for (NetClient* c : clients)
        if (c->g.Board != clients.first()->g.Board || c->g.CurrentPlayer != clients.first()->g.CurrentPlayer)
            return false;
    return true;
}

bool poll_until(const QList<NetClient*>& clients, const std::function<bool()>& done, int timeoutMs)
{
    // done is tested before the deadline, so a condition already met succeeds even with no time
    // left. Each round polls every client, then waits 5 ms so that queued events can be handled.
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        for (NetClient* c : clients)
            c->poll_tick();
        QTest::qWait(5);
    }
    return true;
}

NetClient* mover(const QList<NetClient*>& clients)
{
    NetClient* found = nullptr;
    for (NetClient* c : clients) {
        if (!c->my_turn()) continue;
        // A second client that believes it is to move also yields nullptr, which play_turn reports
        // as a disagreement.
        if (found) return nullptr;
        found = c;
    }
    return found;
}

QString disagreement(const QList<NetClient*>& clients)
{
    QStringList views;
    for (NetClient* c : clients)
        views << QStringLiteral("seat %1: turn %2, scores %3/%4/%5, board %6")
                     .arg(c->g.MySeat)
                     .arg(c->g.CurrentPlayer)
                     .arg(c->g.Score1)
                     .arg(c->g.Score2)
                     .arg(c->g.Score3)
                     .arg(board_digits(c->g.Board));
    // Views are compared on the text after the first ": ", so seat numbers may differ: "seat 2:
    // turn 1, ..." is compared as "turn 1, ...". An empty result means all clients agree.
    for (const QString& v : views)
        if (v.section(QStringLiteral(": "), 1) != views.first().section(QStringLiteral(": "), 1))
            return views.join(QLatin1Char('\n'));
    return {};
}

void play_turn(const QList<NetClient*>& clients, std::vector<MovePicker>& pickers, bool moverPolls)
{
    NetClient* m = mover(clients);
    QVERIFY2(m, qPrintable(disagreement(clients)));
    // Seats count from 1, so seat 1 uses pickers[0].
    const std::optional<Move> move = pickers.at(size_t(m->g.MySeat - 1)).pick(m->g);
    if (move) {
        m->play(*move);
        // The move was made, not refused.
        QCOMPARE(m->g.MoveToX, move->toX);
        QCOMPARE(m->g.MoveToY, move->toY);
    } else {
        m->skip_turn();
    }
    QVERIFY2(!m->view.running(GameTimer::Walk) && !m->view.running(GameTimer::Burst), "the turn never ended");
    // If this turn ended the game, every client must reach its end; otherwise each must show the
    // same board and the same player to move.
    const bool last = m->ended();
    QList<NetClient*> ticking = clients;
    // With moverPolls false, only the other clients poll while waiting for agreement.
    if (!moverPolls) ticking.removeOne(m);
    const auto shown = [&] { return last ? all_ended(clients) : same_board_and_turn(clients); };
    QVERIFY2(poll_until(ticking, shown), qPrintable(disagreement(clients)));
    QVERIFY2(disagreement(clients).isEmpty(), qPrintable(disagreement(clients)));
}

LiveServer::LiveServer() : port_(unused_fixed_port())
{
    // The game forms its server and chat page addresses from the setting.
    qputenv("TREVONIA_SERVER", base().toLatin1());
}

LiveServer::~LiveServer()
{
    // The server process is released before the setting is removed.
    server_.reset();
    qunsetenv("TREVONIA_SERVER");
}

bool LiveServer::start()
{
    if (!data_.isValid() || port_ == 0) return false;
    // On a restart the previous process's log is kept, so log() returns every run's output in
    // order.
    if (server_) pastLogs_ += server_->log();
    server_ = std::make_unique<ServerProcess>(data_.path(), QStringList{}, port_);
    if (server_->start()) return true;
    // A failed start prints the server log as a warning and returns false.
    qWarning("%s", server_->log().constData());
    return false;
}

QByteArray LiveServer::log()
{
    return pastLogs_ + (server_ ? server_->log() : QByteArray());
}

QString LiveServer::new_folder()
{
    // Each QTemporaryDir is kept in folders_, so its directory lasts as long as this LiveServer
    // and is removed with it.
    folders_.push_back(std::make_unique<QTemporaryDir>());
    return folders_.back()->path();
}

} // namespace trevonia::test
