#include "net/network_game.h"

#include "game/board.h"
#include "game/code_char.h"
#include "game/game_flow.h"
#include "game/placement.h"
#include "game/settings.h"
#include "game/text1251.h"
#include "game/walker.h"
#include "net/chat_line.h"
#include "net/join_code.h"
#include "net/url_encoding.h"
#include "ui/dialogs.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

namespace trevonia {

namespace {

const QString NonePage = QStringLiteral("none.html");
// The code a game has before anybody started it on the server.
const QString NoGameCode = QStringLiteral("00000000");

// A code the server keeps a game under. The placeholder would make every new player's game one file.
bool names_server_game(const QString& code)
{
    return is_game_code(code) && code != NoGameCode;
}

QString& name_of_seat(Game& g, int seat)
{
    return seat == 3 ? g.PlayerName3 : seat == 2 ? g.PlayerName2 : g.PlayerName1;
}

bool on_board(int x, int y)
{
    return x >= 1 && x <= BoardColumns && y >= 1 && y <= BoardRows;
}

int& fee_of(Game& g, int seat)
{
    return seat == 3 ? g.FeePaid3 : seat == 2 ? g.FeePaid2 : g.FeePaid1;
}

int& fee_of(Slot& s, int seat)
{
    return seat == 3 ? s.FeePaid3 : seat == 2 ? s.FeePaid2 : s.FeePaid1;
}

QString game_key(const Game& g)
{
    return QString::number(g.GameType) + g.GameCode.left(8);
}

} // namespace

NetworkGame::NetworkGame(Game& g, HttpClient& http, GameStore& store, RandomSource& random, Dialogs& dialogs,
                         NetworkView& view, const Clock* clock)
    : g_(g), http_(http), store_(store), random_(random), dialogs_(dialogs), view_(view),
      clock_(clock ? *clock : systemClock_), account_(http, dialogs)
{
}

void NetworkGame::attach(GameFlow& flow, BoardView& board)
{
    flow_ = &flow;
    board_ = &board;
}

bool NetworkGame::save()
{
    return flow_ ? flow_->save() : store_.Save_Game(g_);
}

// ---- The client --------------------------------------------------------------------------------

bool NetworkGame::busy() const
{
    return http_.executing() || http_.guard().busy();
}

void NetworkGame::wait_for_transfer()
{
    // Inside a wait the transfer that runs is the one we are waiting in: it cannot end before we return.
    if (!http_.executing() || http_.guard().busy()) return;
    const WaitGuard::Hold hold(http_.guard());
    QDeadlineTimer deadline(TransferTimeout);
    QTimer wake; // the deadline is looked at even when nothing else happens
    wake.start(50);
    while (http_.executing() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    if (http_.executing()) http_.cancel();
}

void NetworkGame::cancel_transfer()
{
    http_.cancel();
}

void NetworkGame::Timer5_Timer()
{
    if (busy()) {
        if (busyCounter_ % 2 == 0) view_.set_busy_label_visible(!view_.busy_label_visible());
        ++busyCounter_;
    }
    if (!busy()) {
        busyCounter_ = 0;
        view_.set_busy_label_visible(false);
    }
}

// ---- Sending and reading the game's state ------------------------------------------------------

void NetworkGame::Send_Game_Info(Game& g)
{
    const GameTypeFacts& type = game_type(g.GameType);
    if (!type.network) return;
    Slot state = slot_of(g, clock_.now());
    if (type.network_multi_player()) state.MySeat = 0;
    // A one-player game is the player's own: a fresh slot's placeholder code must not name it.
    if (type.players == 1) state.GameCode = g.PlayerCode;
    if (!names_server_game(state.GameCode.left(8))) return;
    const QString text = build_state_text(state);
    // The server refuses what it cannot read; there is no point sending it.
    if (!parse_state_text(text)) return;
    const std::optional<QString> code = wire_encoded(text);
    if (!code) return;
    const FetchReply reply = http_.fetch(QStringLiteral("info.php?Code=") + *code, FetchMode::Text);
    if (type.network_multi_player() && state.GameState == 1) {
        // A server that refuses the state will refuse it again; one that never answered may come back.
        const bool kept = reply.done() && reply.httpStatus < 500;
        unsentTurn_ = kept ? QString() : game_key(g);
    }
    view_.repaint_now();
}

std::optional<Slot> NetworkGame::read_state(int gameType, const QString& gameCode, bool* noReply)
{
    const GameTypeFacts& type = game_type(gameType);
    if (!type.network || !names_server_game(gameCode)) return std::nullopt;
    const FetchReply reply =
        http_.fetch(type.server_folder() + gameCode + QStringLiteral(".inf"), FetchMode::Text);
    if (!reply.issued()) return std::nullopt;
    serverReply_ = reply.body;
    if (noReply) *noReply = reply.body.isEmpty();
    // A page, a cut or damaged text, another type's game or another game: the local state stays.
    std::optional<Slot> state = parse_state_text(reply.body);
    if (!state || state->GameType != gameType || state->GameCode.left(8) != gameCode) return std::nullopt;
    return state;
}

void NetworkGame::restore_server_state(Slot state, Game& g, bool boardCells)
{
    state.MySeat = g.MySeat;
    // This seat pays on its first click, before its turn reaches the server: the server's copy of the
    // turn before must not take the payment back, or the seat would be charged again.
    if (g.MySeat >= 1 && g.MySeat <= 3 && fee_of(g, g.MySeat) == 1) fee_of(state, g.MySeat) = 1;
    const BoardGrid board = g.Board;
    const BoardGrid replay = g.ReplayBoard;
    restore_slot(state, g);
    if (!boardCells) {
        g.Board = board;
        g.ReplayBoard = replay;
    }
    g.ChatKey = state.ChatKey;
    g.SaveSlots[g.GameType] = build_slot(state);
}

bool NetworkGame::Read_Game_Internet(Game& g)
{
    store_.Read_Game(g);
    const QString code = is_one_player(g.GameType) || g.MySeat == 1 ? g.PlayerCode : g.GameCode;
    bool noReply = false;
    std::optional<Slot> state = read_state(g.GameType, code, &noReply);
    if (noReply) {
        dialogs_.warn(QStringLiteral("Неможливо прочитати результати гри!"),
                      QStringLiteral("Перевірте з'єднання з Інтернет або почніть гру знову..."));
        view_.change_user1();
        return false;
    }
    if (!state) return true;
    state->GameCode = g.GameCode;
    restore_server_state(*state, g, true);
    return true;
}

bool NetworkGame::take_server_state(Game& g)
{
    previousSlot_ = g.SaveSlots[g.GameType];
    if (!is_network_multi_player(g.GameType)) return false;
    std::optional<Slot> state = read_state(g.GameType, g.GameCode.left(8));
    if (!state) return false;
    // A seat that joined while another had the turn has sent nothing yet: its name reaches the server
    // with its first turn, and a blank from the server must not wipe it out before then.
    QString& named = g.MySeat == 3   ? state->PlayerName3
                     : g.MySeat == 2 ? state->PlayerName2
                                     : state->PlayerName1;
    if (named.trimmed().isEmpty()) named = name_of_seat(g, g.MySeat).trimmed();
    restore_server_state(*state, g, false);
    return true;
}

void NetworkGame::Read_Game_Internet_Only(Game& g)
{
    take_server_state(g);
}

bool NetworkGame::Read_Game_Internet_Only1(const QString& joinGameCode, const QString& joinKey)
{
    const std::optional<Slot> state = read_state(g_.GameType, joinGameCode);
    if (!state || state->ChatKey.left(3) != joinKey.left(3)) return false;
    restore_server_state(*state, g_, true);
    return true;
}

QString NetworkGame::server_records(int gameType)
{
    const QString path = game_type(gameType).records_path();
    if (path.isEmpty()) return {};
    const FetchReply reply = http_.fetch(path, FetchMode::Text);
    return reply.done() ? reply.body : QString();
}

// ---- The site account ---------------------------------------------------------------------------

bool NetworkGame::check_account(Game& g, int gameType)
{
    account_.AccountReply = reply::NotEnter;
    account_.AccountOperation = QStringLiteral("1");
    account_.AccountPoints = QStringLiteral("000");
    // The check is for the game about to start.
    Game asked = g;
    asked.GameType = gameType;
    account_.Read_Account(asked);
    return account_.AccountReply == reply::ScoreOk;
}

bool NetworkGame::charge_fee(Game& g, const QString& points)
{
    account_.AccountReply = reply::NotEnter;
    account_.AccountOperation = QStringLiteral("2");
    account_.AccountPoints = points;
    account_.Read_Account(g);
    return account_.AccountReply == reply::ScoreOk;
}

void NetworkGame::Send_Account(Game& g, const QString& points)
{
    account_.AccountOperation = QStringLiteral("3");
    account_.AccountPoints = points;
    account_.Send_Account(g);
}

// ---- The move poller ---------------------------------------------------------------------------

bool NetworkGame::animating() const
{
    for (GameTimer t : {GameTimer::Shake, GameTimer::Walk, GameTimer::Burst, GameTimer::BurstPacer})
        if (board_->timer_running(t)) return true;
    return false;
}

void NetworkGame::Timer6_Timer()
{
    if (!flow_ || !board_) return;
    // A tick inside a wait runs in the middle of the turn that waits.
    if (http_.guard().busy()) return;
    const bool myTurn = g_.CurrentPlayer == g_.MySeat;
    if (myTurn && !animating()) board_->set_skip_turn_enabled(true);
    if (!myTurn) board_->set_skip_turn_enabled(false);
    if (animating() || http_.executing()) return;

    const BoardGrid shown = g_.Board;
    store_.Read_Game(g_);
    // The server's older state would take back a turn it never got, so that turn goes first.
    if (unsentTurn_ == game_key(g_)) Send_Game_Info(g_);
    if (unsentTurn_ == game_key(g_) || !take_server_state(g_)) {
        // The board stays as the player saw it, with the last turn's new balloons that the slot's board
        // text leaves out.
        copy_playable(shown, g_.Board);
        return;
    }
    // The local board until the move is replayed: nothing of the server's board shows yet.
    copy_playable(g_.ReplayBoard, g_.Board);
    board_->redraw();
    const std::optional<Slot> local = parse_slot(previousSlot_, g_.GameType);
    if (local && local->BoardText == g_.TurnBoardText) return; // nothing new
    if (g_.GameState == 0) return flow_->next_game();
    if (g_.SelX == 1 && g_.SelY == 1 && g_.DestX == 1 && g_.DestY == 1) return flow_->next_game();

    board_->set_cells_enabled(false);
    board_->set_skip_turn_enabled(false);
    if (board_->timer_running(GameTimer::Walk)) return;
    if (on_board(g_.SelX, g_.SelY) && on_board(g_.DestX, g_.DestY) && g_.Board(g_.DestX, g_.DestY) == Empty) {
        g_.WalkX = g_.SelX;
        g_.WalkY = g_.SelY;
        g_.MovingColour = g_.LastPlayer;
        Clear_Mass(g_);
        g_.TurnDone = false;
        g_.Selected = true;
        flow_->start_walk();
        return;
    }
    flow_->next_game();
}

// ---- The chat page -----------------------------------------------------------------------------

QString NetworkGame::chat_page_path() const
{
    if (!is_network_multi_player(g_.GameType) || !names_server_game(g_.GameCode) || g_.ChatKey.isEmpty())
        return NonePage;
    return QString(game_type(g_.GameType).server_folder() + chat_page_name(g_.GameCode, g_.ChatKey))
        .remove(u' ');
}

void NetworkGame::show_chat_reply(const QString& path, const FetchReply& reply)
{
    view_.show_chat_page(reply.body);
    shownChatPath_ = path;
    chatPageStampNow_ = g_.ChatPageStamp = reply.lastModified;
}

void NetworkGame::reload_chat_page()
{
    const QString path = chat_page_path();
    g_.ChatPageUrl = ServerBase() + path;
    const FetchReply reply = http_.fetch(path, FetchMode::Text);
    if (reply.done()) return show_chat_reply(path, reply);
    // Never the page of the game before.
    view_.show_chat_page({});
    shownChatPath_.clear();
}

void NetworkGame::open_chat_page(Game& g)
{
    if (!is_network_multi_player(g.GameType)) {
        g.ChatPageUrl = ServerBase() + NonePage;
        view_.show_chat_page({});
        shownChatPath_.clear();
        return;
    }
    reload_chat_page();
}

void NetworkGame::Timer7_Timer()
{
    if (!flow_ || !board_) return;
    if (http_.guard().busy()) return;
    // Reading the slot back would drop a balloon the player holds or a move on its way.
    if (g_.ChatKey.isEmpty() && !animating()) {
        store_.Read_Game(g_);
        take_server_state(g_);
    }
    board_->set_send_enabled(!g_.GameCode.trimmed().isEmpty() && !g_.ChatKey.isEmpty());
    const QString path = chat_page_path();
    g_.ChatPageUrl = ServerBase() + path;
    const FetchReply reply = http_.fetch_without_cancel(path, FetchMode::Text);
    if (!reply.done()) return;
    chatPageStampNow_ = reply.lastModified;
    if (path != shownChatPath_ || chatPageStampNow_ != g_.ChatPageStamp) show_chat_reply(path, reply);
}

ChatSend NetworkGame::Command2_Click(const QString& text)
{
    if (g_.GameCode.trimmed().isEmpty() || g_.ChatKey.isEmpty()) return ChatSend::Nothing;
    const QString line = text.trimmed();
    if (line.isEmpty()) return ChatSend::Nothing;
    const QString sender = name_of_seat(g_, g_.MySeat);
    if (!fits1251(line) || !fits1251(sender)) return ChatSend::NotIn1251;
    if (line.size() > ChatTextLimit || sender.trimmed().size() > ChatSenderLimit) return ChatSend::TooLong;
    const QString message =
        build_chat_line({g_.GameType, g_.MySeat, g_.GameCode, g_.ChatKey.left(3), sender, line});
    const std::optional<QString> code = wire_encoded(message);
    if (!code) return ChatSend::NotIn1251;
    const FetchReply reply = http_.fetch(QStringLiteral("add_msg.php?Code=") + *code, FetchMode::Ignore);
    if (!reply.issued()) return ChatSend::Nothing;
    chatPageStampNow_ = g_.ChatPageStamp = reply.lastModified;
    reload_chat_page();
    return ChatSend::Sent;
}

// ---- Invitations and joining -------------------------------------------------------------------

void NetworkGame::prepare_invitation()
{
    g_.MySeat = 1;
    g_.FeePaid1 = 0;
    g_.Seated1 = 1;
    g_.PlayerName1 = g_.PlayerName;
    g_.GameCode.clear();
    g_.ChatKey.clear();
}

void NetworkGame::invite(const QString& address2, const QString& address3)
{
    g_.MySeat = 1;
    g_.GameState = 2;
    g_.LastPlayer = 1;
    g_.CurrentPlayer = 2;
    g_.PlayerName1 = g_.PlayerName;
    g_.InviteAddress2 = address2;
    if (players_of(g_.GameType) == 3) g_.InviteAddress3 = address3;
    g_.GameCode = g_.PlayerCode;
    save();

    g_.ChatKey.clear();
    for (int i = 0; i < 4; ++i)
        g_.ChatKey += Random_Code_Char(random_);
    // The first state carries the key in its code: the server mails it to the friends.
    g_.GameCode = QString(g_.PlayerCode + g_.ChatKey).remove(u' ');
    Send_Game_Info(g_);

    const QString greeting =
        build_chat_line({g_.GameType, ChatSeatGame, g_.GameCode.left(8), g_.ChatKey.left(3),
                         QStringLiteral("Computer"), QStringLiteral("Чекаю на цікаву гру!")});
    if (const std::optional<QString> code = wire_encoded(greeting))
        http_.fetch(QStringLiteral("add_msg.php?Code=") + *code, FetchMode::Ignore);
    g_.GameCode = g_.PlayerCode;
}

void NetworkGame::place_first_balloons(int players)
{
    g_.RandX = random_column(random_);
    g_.RandY = random_row(random_);
    for (int colour = 1; colour <= players; ++colour)
        place_balloon(g_, random_, colour, false);
    g_.BoardText = g_.TurnBoardText = board_text(g_.Board);
}

JoinResult NetworkGame::join(const QString& code)
{
    if (code.size() != 12) return JoinResult::BadLength;
    const QString joinCode = code.toUpper();
    const QString joinGameCode = joinCode.left(8);
    const QString joinKey = joinCode.mid(8);
    // Only a code can name a file on the server.
    if (!is_network_multi_player(g_.GameType) || !names_server_game(joinGameCode) ||
        !is_code_text(joinKey.left(3), 3))
        return JoinResult::BadKey;
    if (!Read_Game_Internet_Only1(joinGameCode, joinKey)) return JoinResult::BadKey;

    if (players_of(g_.GameType) == 2) {
        place_first_balloons(2);
        g_.MySeat = 2;
        g_.GameState = 1;
        g_.LastPlayer = 1;
        g_.CurrentPlayer = 2;
        g_.SavedNext1 = 1;
        g_.SavedNext2 = 2;
        g_.SavedNext3 = 0;
        g_.FeePaid1 = g_.FeePaid2 = g_.FeePaid3 = 0;
        g_.MoveFromX = g_.MoveFromY = g_.MoveToX = g_.MoveToY = 1;
        g_.Seated1 = g_.Seated2 = 1;
        g_.Seated3 = 0;
        g_.Score1 = g_.Score2 = g_.Score3 = 0;
        g_.PlayerName2 = g_.PlayerName;
        g_.PlayerName3 = g_.InviteAddress3 = QStringLiteral(" ");
        save();
        Send_Game_Info(g_);
        return JoinResult::Joined;
    }

    const int seat = joinCode.at(11).digitValue();
    if (seat < 2 || seat > 3) return JoinResult::BadSeat;
    g_.MySeat = seat;
    g_.GameState = 1;
    g_.SavedNext1 = 1;
    g_.SavedNext2 = 2;
    g_.SavedNext3 = 3;
    g_.FeePaid1 = g_.FeePaid2 = g_.FeePaid3 = 0;
    g_.Seated1 = g_.Seated2 = g_.Seated3 = 1;
    g_.Score1 = g_.Score2 = g_.Score3 = 0;
    name_of_seat(g_, seat) = g_.PlayerName;
    save();
    // A seat whose turn has not come sends its state with its first move.
    if (g_.CurrentPlayer == g_.MySeat) {
        place_first_balloons(3);
        Send_Game_Info(g_);
    }
    return JoinResult::Joined;
}

} // namespace trevonia
