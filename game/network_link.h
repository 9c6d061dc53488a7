#pragma once
// What the turn cycle and the end of a game ask of network play. The network game implements it; local
// games use this default, which does nothing.
#include "game/game.h"

namespace trevonia {

class NetworkLink {
public:
    virtual ~NetworkLink() = default;
    // A server transfer runs or the game waits for one: clicks and ticks leave the turn alone.
    virtual bool busy() const { return false; }
    // Blocks, without handling input, until no transfer runs.
    virtual void wait_for_transfer() {}
    // Pause, exit and the game menu end a transfer still running.
    virtual void cancel_transfer() {}
    virtual void Send_Game_Info(Game&) {}
    // The server's copy of a one-player network game replaces the local one. False when the server gave
    // nothing: the player has been told and sent back to the start window.
    virtual bool Read_Game_Internet(Game&) { return true; }
    virtual void Read_Game_Internet_Only(Game&) {}
    // The site account's check before a new rated game of the type; true only when the server said
    // "Score Ok". The player has been told why otherwise.
    virtual bool check_account(Game&, int /*gameType*/) { return false; }
    // Charges a rated game's fee from the site account; true only when the server said "Score Ok".
    virtual bool charge_fee(Game&, const QString& /*points*/) { return false; }
    // Credits a rated game's award; the reply is not looked at.
    virtual void Send_Account(Game&, const QString& /*points*/) {}
    // The text of the server's records table of a one-player network type; empty when there is no reply.
    virtual QString server_records(int /*gameType*/) { return {}; }
    // Shows the current game's chat page ("none.html" when it has none); local games show nothing.
    virtual void open_chat_page(Game&) {}
};

} // namespace trevonia
