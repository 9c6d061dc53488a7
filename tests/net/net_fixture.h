#pragma once
// The network game against a scripted server, with the real turn cycle and saved games in a temporary
// folder, a fixed clock and a scripted generator.
#include "../support/fake_dialogs.h"
#include "../support/fake_http_client.h"
#include "../support/fake_network_view.h"
#include "../support/fake_view.h"
#include "../support/flow_fixture.h"
#include "game/board.h"
#include "game/game_flow.h"
#include "game/state_text.h"
#include "game/text1251.h"
#include "net/network_game.h"
#include "players/saved_games.h"

#include <QTemporaryDir>
#include <QTest>

namespace trevonia {

// The inviter's code, the friend's code, and the key of the inviter's game.
const QString InviterCode = QStringLiteral("INVITER1");
const QString FriendCode = QStringLiteral("FRIEND22");
const QString GameKey = QStringLiteral("K3YZ");

// A 30-digit board text from five rows of six: '.' empty, 'R' red, 'B' blue, 'G' green.
inline QString board(const QStringList& rows)
{
    return board_text(board_from(rows)).remove(u' ');
}
inline QString empty_board()
{
    return QString(CellCount, u'0');
}

// A board in a failed comparison, row by row.
inline char* toString(const BoardGrid& b)
{
    QString rows;
    for (int y = 1; y <= BoardRows; ++y) {
        for (int x = 1; x <= BoardColumns; ++x)
            rows += QString::number(b(x, y));
        rows += u'/';
    }
    return qstrdup(rows.toLatin1().constData());
}

// A running game of the type as the server keeps it: seat 1 invited, nobody has moved.
inline Slot server_state(int type)
{
    const int players = players_of(type);
    Slot s;
    s.GameType = type;
    s.MySeat = players > 1 ? 0 : 1;
    s.GameState = 1;
    s.LastPlayer = 1;
    s.CurrentPlayer = players > 1 ? 2 : 1;
    s.SavedNext1 = 1;
    s.SavedNext2 = 2;
    s.SavedNext3 = players == 2 ? 0 : 3;
    s.MoveFromX = s.MoveFromY = s.MoveToX = s.MoveToY = 1;
    s.BoardText = s.TurnBoardText = empty_board();
    s.SavedDate = QStringLiteral("12.12.2026");
    s.SavedTime = QStringLiteral("09:08:07");
    s.Seated1 = 1;
    s.Seated2 = players > 1 ? 1 : 0;
    s.Seated3 = players == 3 ? 1 : 0;
    s.PlayerName1 = QStringLiteral("Оксана");
    s.PlayerName2 = players > 1 ? QStringLiteral("Тарас") : QString();
    s.PlayerName3 = players == 3 ? QStringLiteral("Ірина") : QString();
    s.GameCode = players > 1 ? InviterCode : FriendCode;
    s.ChatKey = players > 1 ? GameKey : QString();
    return s;
}

inline QString state_path(const Slot& s)
{
    return game_type(s.GameType).server_folder() + s.GameCode.left(8) + QStringLiteral(".inf");
}

// The text the game meant, from a request's Code value.
inline QString code_value(const QString& path)
{
    const qsizetype at = path.indexOf(QStringLiteral("Code="));
    if (at < 0) return {};
    return from1251(QByteArray::fromPercentEncoding(path.mid(at + 5).toLatin1()));
}

struct NetFixture {
    // The friend's computer: the signed-in player is "Тарас", FriendCode.
    explicit NetFixture(int type, int seat = 2, unsigned seed = 5) : random(seed)
    {
        net.attach(flow, view);
        g.GameType = type;
        g.PlayerName = QStringLiteral("Тарас");
        g.PlayerCode = FriendCode;
        g.MySeat = seat;
        g.Board = board_from({});
    }

    // The local game becomes this state, saved in its slot, with the local seat.
    void save_local(const Slot& s, int seat)
    {
        restore_slot(s, g);
        g.MySeat = seat;
        g.ChatKey = s.ChatKey;
        QVERIFY(store.Save_Game(g));
    }
    void reply_state(const Slot& s) { http.reply_text(state_path(s), build_state_text(s)); }

    // The slot as the file keeps it.
    QString slot_text()
    {
        Game copy = g;
        store.Load_Session_Info(copy);
        return copy.SaveSlots[g.GameType];
    }
    Slot saved() { return parse_slot(slot_text(), g.GameType).value_or(Slot{}); }

    QStringList paths() const
    {
        QStringList out;
        for (const auto& r : http.requests)
            out << r.path;
        return out;
    }
    // The state texts uploaded, as the game meant them.
    QStringList uploads() const
    {
        QStringList out;
        for (const auto& r : http.requests)
            if (r.path.startsWith(QStringLiteral("info.php?Code="))) out << code_value(r.path);
        return out;
    }

    // Runs the walk, the burst and the turn change that timers would run, to their end.
    void run_animations()
    {
        if (!run_move_timers(flow, view, 500)) QFAIL("the animation never ended");
    }

    QTemporaryDir dir;
    FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(10, 20, 30))};
    Game g;
    FakeView view;
    SavedGames store{dir.path(), clock};
    ScriptedRandom random;
    WaitGuard guard;
    FakeHttpClient http{guard};
    FakeDialogs dialogs;
    FakeNetworkView netView;
    NetworkGame net{g, http, store, random, dialogs, netView, &clock};
    GameFlow flow{g, view, store, random, net};
};

} // namespace trevonia
