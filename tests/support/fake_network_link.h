#pragma once
// Network play as the game window and its menus see it, recording what they asked of it. Offline by
// default: nothing is busy, and the server has nothing to give.
#include "game/network_link.h"

#include <QStringList>
#include <functional>

namespace trevonia {

class FakeNetworkLink : public NetworkLink {
public:
    bool busy() const override { return transferRunning; }
    void cancel_transfer() override
    {
        calls << QStringLiteral("cancel");
        transferRunning = false;
    }
    void Send_Game_Info(Game& g) override
    {
        calls << QStringLiteral("send");
        if (whileSending) whileSending(g);
    }
    bool Read_Game_Internet(Game& g) override
    {
        calls << QStringLiteral("read");
        if (whileReading) whileReading(g);
        return true;
    }
    QString server_records(int gameType) override
    {
        calls << QStringLiteral("records %1").arg(gameType);
        return records;
    }

    bool transferRunning = false;
    QString records; // the server's records table, as text
    QStringList calls;
    // What the test looks at while the state goes up, or while the server's copy is read.
    std::function<void(Game&)> whileSending;
    std::function<void(Game&)> whileReading;
};

} // namespace trevonia
