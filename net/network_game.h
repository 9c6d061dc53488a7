#pragma once
// The network game: uploads and reads of the game's state, the move poller, the chat page and its
// lines, invitations and joining. Display-free: it works on Game through the HTTP client, the saved
// games, the turn cycle and two small views.
#include "game/board_view.h"
#include "game/game.h"
#include "game/game_store.h"
#include "game/network_link.h"
#include "game/random_source.h"
#include "net/http_client.h"
#include "net/invitation.h"
#include "net/network_view.h"

namespace trevonia {

class Dialogs;
class GameFlow;

enum class ChatSend {
    Sent,
    Nothing,   // no game code or key, or only spaces typed: nothing happens
    TooLong,   // over what the server keeps of a line; the text stays in the box
    NotIn1251, // a character the chat page cannot hold; the text stays in the box
};

class NetworkGame : public NetworkLink, public InvitationActions {
public:
    NetworkGame(Game& g, HttpClient& http, GameStore& store, RandomSource& random, Dialogs& dialogs,
                NetworkView& view);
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

    // The game being joined, named by its code; the board cells are taken from the server too.
    void Read_Game_Internet_Only1(const QString& joinGameCode);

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

private:
    Game& g_;
    HttpClient& http_;
    GameStore& store_;
    RandomSource& random_;
    Dialogs& dialogs_;
    NetworkView& view_;
    GameFlow* flow_ = nullptr;
    BoardView* board_ = nullptr;
    QString serverReply_;
    QString previousSlot_;
    QString chatPageStampNow_;
    int busyCounter_ = 0;
};

} // namespace trevonia
