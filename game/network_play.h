#pragma once
// The network layer's part in the turn cycle. Local games use this default, which does nothing.
#include "game/game.h"

namespace trevonia {

class NetworkPlay {
public:
    virtual ~NetworkPlay() = default;
    virtual bool transfer_executing() const { return false; }
    // Blocks, without handling input, until no transfer runs.
    virtual void wait_for_transfer() {}
    virtual void Send_Game_Info(Game&) {}
    virtual void Read_Game_Internet(Game&) {}
    virtual void Read_Game_Internet_Only(Game&) {}
    // Charges a rated game's fee from the site account; true only when the server said "Score Ok".
    virtual bool charge_fee(Game&, const QString& /*points*/) { return false; }
    // A text fetched from the game server; empty when there is no reply.
    virtual QString Server_Fetch(const QString& /*relativePath*/) { return {}; }
    // Credits a rated game's award; the reply is not looked at.
    virtual void Send_Account(Game&, const QString& /*points*/) {}
};

} // namespace trevonia
