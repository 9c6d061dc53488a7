#pragma once
// The network game: uploads and reads of the game's state, the move poller, the chat page and its
// lines, invitations and joining. Display-free: it works on Game through the HTTP client, the saved
// games, the turn cycle and two small views.
#include "game/board_view.h"
#include "game/clock.h"
#include "game/game.h"
#include "game/game_store.h"
#include "game/network_link.h"
#include "game/random_source.h"
#include "game/state_text.h"
#include "net/http_client.h"
#include "net/invitation.h"
#include "net/network_view.h"
#include "net/site_account.h"

#include <optional>

namespace trevonia {

class Dialogs;
class GameFlow;

enum class ChatSend {
    Sent,
    Nothing,   // no game code or key, only spaces typed, or the request could not go: nothing happens
    TooLong,   // over what the server keeps of a line; the text stays in the box
    NotIn1251, // a character the chat page cannot hold; the text stays in the box
};

// What the server keeps of a chat line; a longer one is refused there, so it is refused here first.
constexpr int ChatSenderLimit = 40;
constexpr int ChatTextLimit = 500;

class NetworkGame : public NetworkLink, public InvitationActions {
public:
    // The clock dates the uploaded states; the time of day unless a test gives one.
    NetworkGame(Game& g, HttpClient& http, GameStore& store, RandomSource& random, Dialogs& dialogs,
                NetworkView& view, const Clock* clock = nullptr);
    // The turn cycle moves are replayed into, and the board view whose timers the poller asks about.
    void attach(GameFlow& flow, BoardView& board);

    // NetworkLink
    bool busy() const override;
    void wait_for_transfer() override;
    void cancel_transfer() override;
    void Send_Game_Info(Game& g) override;
    bool Read_Game_Internet(Game& g) override;
    void Read_Game_Internet_Only(Game& g) override;
    QString server_records(int gameType) override;
    void open_chat_page(Game& g) override;
    bool check_account(Game& g, int gameType) override;
    bool charge_fee(Game& g, const QString& points) override;
    void Send_Account(Game& g, const QString& points) override;

    // The game being joined, named by the code from the mail: its state, board cells included, replaces
    // the current one when the code's characters 9-11 are its key. False, with nothing changed, when the
    // server has no such game or the key differs.
    bool Read_Game_Internet_Only1(const QString& joinGameCode, const QString& joinKey);

    void Timer5_Timer(); // busy label
    void Timer6_Timer(); // move poller
    void Timer7_Timer(); // chat page
    // Command2 "Відіслати" with the text of Text1; the window empties the box only on Sent.
    ChatSend Command2_Click(const QString& text);

    // InvitationActions
    void prepare_invitation() override;
    void invite(const QString& address2, const QString& address3) override;
    JoinResult join(const QString& code) override;

    // The chat page's address relative to ServerBase ("none.html" when no page applies).
    QString chat_page_path() const;
    // The text of the last state file read, for the readers' callers.
    const QString& server_reply() const { return serverReply_; }
    HttpClient& http() { return http_; }
    SiteAccount& account() { return account_; }

private:
    // The server's state of game `gameCode` of the type; nothing when there is no reply, or the reply is
    // a page, another game or not a state at all. `noReply` tells an empty reply (no connection) from a
    // page or a damaged state.
    std::optional<Slot> read_state(int gameType, const QString& gameCode, bool* noReply = nullptr);
    // Read_Game_Internet_Only; true when a server state was taken.
    bool take_server_state(Game& g);
    // The server's state replaces the current one; the local seat stays, and the board cells too unless
    // `boardCells`.
    void restore_server_state(Slot state, Game& g, bool boardCells);
    void place_first_balloons(int players);
    // Shows the page a finished fetch brought; its stamp is then the one seen.
    void show_chat_reply(const QString& path, const FetchReply& reply);
    void reload_chat_page();
    bool save();
    bool animating() const;

    Game& g_;
    HttpClient& http_;
    GameStore& store_;
    RandomSource& random_;
    Dialogs& dialogs_;
    NetworkView& view_;
    Clock systemClock_;
    const Clock& clock_;
    GameFlow* flow_ = nullptr;
    BoardView* board_ = nullptr;
    SiteAccount account_;
    QString serverReply_;
    QString previousSlot_;
    QString chatPageStampNow_;
    QString shownChatPath_; // the page the window shows, relative to ServerBase
    // The game (type and code) whose last turn the server did not get; the poller sends it again.
    QString unsentTurn_;
    quint16 busyCounter_ = 0;
};

} // namespace trevonia
