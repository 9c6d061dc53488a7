// Internet games end to end: game clients without a display invite, join, play, chat and skip against a
// real trevonia-server on loopback, which is also stopped and started again under a running game.
#include "../server/server_harness.h"
#include "game/board.h"
#include "game/data_paths.h"
#include "game/state_text.h"
#include "game/text1251.h"
#include "net_client_harness.h"

#include <QFile>
#include <QTest>
#include <memory>
#include <vector>

using namespace trevonia;
using namespace trevonia::test;

namespace {

// Far more turns than a board of 30 cells can take.
constexpr int TurnLimit = 200;
constexpr int PatientMs = 30000;

QString complaints_of(const QList<NetClient*>& clients)
{
    QStringList all;
    for (NetClient* c : clients)
        all += c->complaints();
    return all.join(QLatin1Char('\n'));
}

} // namespace

class InternetPlay : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void two_players_play_a_whole_game();
    void three_players_take_turns();
    void chat_lines_reach_the_other_seats();
    void a_skipped_turn_passes_to_the_other_computer();
    void a_one_player_game_continues_from_the_servers_copy();
    void the_server_stops_and_starts_again_mid_game();

private:
    std::unique_ptr<NetClient> client(unsigned seed, const QString& folder = {});
    // The server's copy of a game, as the state file holds it.
    std::optional<Slot> server_state(int type, const QString& gameCode);
    QByteArray server_file(int type, const QString& gameCode);

    // Seat 1 invites by mail, seat 2 joins with the mailed code; both end up on the same board.
    void start_two_player_game(NetClient& seat1, NetClient& seat2);

    // The server checks every upload against the one before it: a game of real clients never fails that.
    void check_every_upload_followed();
    // The server saw the game under `gameCode` end with every upload verified.
    bool ended_verified(int type, const QString& gameCode);

    std::unique_ptr<LiveServer> server_;
};

void InternetPlay::init()
{
    server_ = std::make_unique<LiveServer>();
    QVERIFY(server_->start());
}

void InternetPlay::cleanup()
{
    if (server_) server_->stop();
    check_every_upload_followed();
    server_.reset();
}

void InternetPlay::check_every_upload_followed()
{
    const QByteArray log = server_ ? server_->log() : QByteArray();
    QVERIFY2(!log.contains("does not follow"), log.constData());
}

bool InternetPlay::ended_verified(int type, const QString& gameCode)
{
    return server_->log().contains(
        QStringLiteral("game: %1 of type %2 ended, verified").arg(gameCode).arg(type).toUtf8());
}

std::unique_ptr<NetClient> InternetPlay::client(unsigned seed, const QString& folder)
{
    return std::make_unique<NetClient>(folder.isEmpty() ? server_->new_folder() : folder, server_->base(),
                                       seed);
}

QByteArray InternetPlay::server_file(int type, const QString& gameCode)
{
    const HttpResult r = http_get(server_->port(), '/' + game_type(type).server_folder().toLatin1() +
                                                       gameCode.toLatin1() + ".inf");
    return r.status == 200 ? r.body : QByteArray();
}

std::optional<Slot> InternetPlay::server_state(int type, const QString& gameCode)
{
    return parse_state_text(from1251(server_file(type, gameCode)));
}

void InternetPlay::start_two_player_game(NetClient& seat1, NetClient& seat2)
{
    QVERIFY(seat1.register_player(QStringLiteral("Остап")));
    QVERIFY(seat2.register_player(QStringLiteral("Мар’яна")));
    const QString address = QStringLiteral("maryana@example.org");
    seat1.invite(5, address);
    QCOMPARE(seat1.g.GameState, 2);
    const QString code = mailed_join_code(server_->mail(), address);
    QVERIFY2(code.startsWith(seat1.g.PlayerCode), qPrintable(code));
    QCOMPARE(seat2.join(5, code), JoinResult::Joined);
    QCOMPARE(seat2.g.MySeat, 2);
    QCOMPARE(seat2.g.PlayerName1, QStringLiteral("Остап"));
    QVERIFY(seat2.my_turn());
    // The inviter's poller finds the friend's first balloons.
    const QList<NetClient*> both{&seat1, &seat2};
    QVERIFY2(poll_until(
                 both, [&] { return same_board_and_turn(both); }, PatientMs),
             qPrintable(disagreement(both)));
    QCOMPARE(count_cells(seat1.g.Board, Red), 1);
    QCOMPARE(count_cells(seat1.g.Board, Blue), 1);
    QCOMPARE(seat1.g.PlayerName2, QStringLiteral("Мар’яна"));
}

void InternetPlay::two_players_play_a_whole_game()
{
    auto seat1 = client(11), seat2 = client(22);
    start_two_player_game(*seat1, *seat2);
    if (QTest::currentTestFailed()) return;

    const QList<NetClient*> both{seat1.get(), seat2.get()};
    std::vector<MovePicker> pickers{MovePicker(1), MovePicker(2)};
    int turns = 0;
    while (!all_ended(both)) {
        QVERIFY2(++turns <= TurnLimit, "the board never filled");
        play_turn(both, pickers, turns / 2 % 2 == 0);
        if (QTest::currentTestFailed()) return;
    }
    // Each computer saw the end once, on the same full board and with the same scores.
    QCOMPARE(seat1->view.lost, 1);
    QCOMPARE(seat2->view.lost, 1);
    QVERIFY2(disagreement(both).isEmpty(), qPrintable(disagreement(both)));
    QVERIFY(count_cells(seat1->g.Board, Empty) <= 2);
    QVERIFY2(seat1->g.Score1 + seat1->g.Score2 > 0, "the pickers make lines: somebody scored");
    const std::optional<Slot> kept = server_state(5, seat1->g.PlayerCode);
    QVERIFY(kept);
    QCOMPARE(kept->GameState, 8);
    QCOMPARE(kept->TurnBoardText, board_digits(seat1->g.Board));
    QCOMPARE(kept->Score1, seat1->g.Score1);
    QCOMPARE(kept->Score2, seat1->g.Score2);
    QVERIFY2(ended_verified(5, seat1->g.PlayerCode), server_->log().constData());
    QVERIFY2(complaints_of(both).isEmpty(), qPrintable(complaints_of(both)));
    qInfo("%d turns, scores %d:%d", turns, seat1->g.Score1, seat1->g.Score2);
}

void InternetPlay::three_players_take_turns()
{
    auto seat1 = client(31), second = client(32), third = client(33);
    QVERIFY(seat1->register_player(QStringLiteral("Остап")));
    QVERIFY(second->register_player(QStringLiteral("Ґанна")));
    QVERIFY(third->register_player(QStringLiteral("Мар’яна")));
    seat1->invite(6, QStringLiteral("ganna@example.org"), QStringLiteral("maryana@example.com.ua"));
    const QString code2 = mailed_join_code(server_->mail(), QStringLiteral("ganna@example.org"));
    const QString code3 = mailed_join_code(server_->mail(), QStringLiteral("maryana@example.com.ua"));
    QVERIFY2(code2.endsWith('2') && code3.endsWith('3'), qPrintable(code2 + ' ' + code3));

    // Seat 2 has the first turn: it places the three colours and sends them.
    QCOMPARE(second->join(6, code2), JoinResult::Joined);
    QCOMPARE(second->g.MySeat, 2);
    QVERIFY(second->my_turn());
    const QByteArray afterSeat2 = server_file(6, seat1->g.PlayerCode);
    QVERIFY(!afterSeat2.isEmpty());
    // Seat 3 joins while it is seat 2's turn and sends nothing.
    QCOMPARE(third->join(6, code3), JoinResult::Joined);
    QCOMPARE(third->g.MySeat, 3);
    QVERIFY(!third->my_turn());
    QCOMPARE(server_file(6, seat1->g.PlayerCode), afterSeat2);

    const QList<NetClient*> all{seat1.get(), second.get(), third.get()};
    QVERIFY2(poll_until(
                 all, [&] { return same_board_and_turn(all); }, PatientMs),
             qPrintable(disagreement(all)));
    for (int colour : {Red, Blue, Green})
        QCOMPARE(count_cells(seat1->g.Board, colour), 1);

    // Rounds to the end of the game, which a board of three colours reaches quickly.
    std::vector<MovePicker> pickers{MovePicker(4), MovePicker(5), MovePicker(6)};
    int moved[4] = {0, 0, 0, 0};
    int turns = 0;
    while (!all_ended(all)) {
        QVERIFY2(++turns <= TurnLimit, "the board never filled");
        NetClient* m = mover(all);
        ++moved[m ? m->g.MySeat : 0];
        play_turn(all, pickers, turns % 2 == 0);
        if (QTest::currentTestFailed()) return;
    }
    QVERIFY2(moved[1] >= 2 && moved[2] >= 2 && moved[3] >= 2,
             qPrintable(QStringLiteral("%1 %2 %3").arg(moved[1]).arg(moved[2]).arg(moved[3])));
    // Every computer saw the end once, on the same board and with the same scores.
    for (NetClient* c : all)
        QCOMPARE(c->view.lost, 1);
    QVERIFY2(disagreement(all).isEmpty(), qPrintable(disagreement(all)));
    const std::optional<Slot> kept = server_state(6, seat1->g.PlayerCode);
    QVERIFY(kept);
    QCOMPARE(kept->GameState, 8);
    QCOMPARE(kept->TurnBoardText, board_digits(seat1->g.Board));
    QVERIFY2(ended_verified(6, seat1->g.PlayerCode), server_->log().constData());
    QCOMPARE(seat1->g.PlayerName2, QStringLiteral("Ґанна"));
    QCOMPARE(second->g.PlayerName3, QStringLiteral("Мар’яна"));
    QCOMPARE(third->g.PlayerName1, QStringLiteral("Остап"));
    QVERIFY2(complaints_of(all).isEmpty(), qPrintable(complaints_of(all)));
}

void InternetPlay::chat_lines_reach_the_other_seats()
{
    auto seat1 = client(41), seat2 = client(42);
    start_two_player_game(*seat1, *seat2);
    if (QTest::currentTestFailed()) return;

    // Both show the page the invitation opened with its greeting.
    for (NetClient* c : {seat1.get(), seat2.get()})
        QTRY_VERIFY_WITH_TIMEOUT(
            (c->chat_tick(), c->netView.page().contains(QStringLiteral("Чекаю на цікаву гру!"))), PatientMs);

    const struct {
        NetClient* from;
        NetClient* to;
        QString text;
    } lines[] = {
        {seat1.get(), seat2.get(), QStringLiteral("Привіт! Ходи першою.")},
        {seat2.get(), seat1.get(), QStringLiteral("Ґанна & Мар’яна: 100% #1 + ще")},
        {seat1.get(), seat2.get(), QStringLiteral("a+b=c? 50%20 &amp; #x")},
    };
    for (const auto& line : lines) {
        QCOMPARE(line.from->net.Command2_Click(line.text), ChatSend::Sent);
        const QString shown = escaped_like_the_page(line.text);
        // The sender's own page is reloaded at once.
        QVERIFY2(line.from->netView.page().contains(shown), qPrintable(line.from->netView.page()));
        QTRY_VERIFY2_WITH_TIMEOUT((line.to->chat_tick(), line.to->netView.page().contains(shown)),
                                  qPrintable(line.to->netView.page()), PatientMs);
        // Signed with the sender's name.
        QVERIFY(line.to->netView.page().contains(escaped_like_the_page(
            line.from->g.MySeat == 1 ? line.from->g.PlayerName1 : line.from->g.PlayerName2)));
    }
    // Nothing but spaces sends nothing.
    QCOMPARE(seat2->net.Command2_Click(QStringLiteral("   ")), ChatSend::Nothing);
    QVERIFY2(complaints_of({seat1.get(), seat2.get()}).isEmpty(),
             qPrintable(complaints_of({seat1.get(), seat2.get()})));
}

void InternetPlay::a_skipped_turn_passes_to_the_other_computer()
{
    auto seat1 = client(51), seat2 = client(52);
    start_two_player_game(*seat1, *seat2);
    if (QTest::currentTestFailed()) return;
    const QList<NetClient*> both{seat1.get(), seat2.get()};
    std::vector<MovePicker> pickers{MovePicker(7), MovePicker(8)};
    play_turn(both, pickers);
    if (QTest::currentTestFailed()) return;

    QVERIFY(seat1->my_turn());
    QVERIFY(seat1->view.skipEnabled);
    QVERIFY(!seat2->view.skipEnabled);
    const int balloons = CellCount - count_cells(seat1->g.Board, Empty);
    seat1->skip_turn();
    QVERIFY(!seat1->my_turn());
    QVERIFY(!seat1->view.skipEnabled);
    QVERIFY2(poll_until(
                 both, [&] { return same_board_and_turn(both); }, PatientMs),
             qPrintable(disagreement(both)));
    QVERIFY2(disagreement(both).isEmpty(), qPrintable(disagreement(both)));
    QVERIFY(seat2->my_turn());
    QVERIFY(seat2->view.skipEnabled);
    // A skipped turn still brings one balloon of each colour.
    QCOMPARE(CellCount - count_cells(seat2->g.Board, Empty), balloons + 2);
    const std::optional<Slot> kept = server_state(5, seat1->g.PlayerCode);
    QVERIFY(kept);
    QCOMPARE(kept->LastPlayer, 1);
    QCOMPARE(kept->CurrentPlayer, 2);
    // And the game goes on from there.
    play_turn(both, pickers);
    if (QTest::currentTestFailed()) return;
    QVERIFY(seat1->my_turn());
    QVERIFY2(complaints_of(both).isEmpty(), qPrintable(complaints_of(both)));
}

void InternetPlay::a_one_player_game_continues_from_the_servers_copy()
{
    const QString folder = server_->new_folder();
    QString code, savedFile;
    QByteArray olderSave;
    BoardGrid board;
    int score = 0;
    {
        auto first = client(61, folder);
        QVERIFY(first->register_player(QStringLiteral("Ґанна")));
        code = first->g.PlayerCode;
        first->new_one_player_game(4);
        QVERIFY(server_state(4, code));
        MovePicker picker(9);
        savedFile = saved_games_file(first->store.data_root(), code);
        for (int turn = 0; turn < 3; ++turn) {
            // This computer's file keeps the game as it was before the last turn.
            if (turn == 2) {
                QFile f(savedFile);
                QVERIFY(f.open(QIODevice::ReadOnly));
                olderSave = f.readAll();
            }
            const std::optional<Move> move = picker.pick(first->g);
            QVERIFY(move);
            first->play(*move);
            QVERIFY(!first->ended());
        }
        board = first->g.Board;
        score = first->g.Score1;
        const std::optional<Slot> kept = server_state(4, code);
        QVERIFY(kept);
        QCOMPARE(kept->TurnBoardText, board_digits(board));
        QVERIFY2(complaints_of({first.get()}).isEmpty(), qPrintable(complaints_of({first.get()})));
    }
    // The game ends; the next run finds the older file on this computer.
    {
        QFile f(savedFile);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(olderSave), olderSave.size());
    }
    auto again = client(62, folder);
    QVERIFY(again->sign_in());
    QCOMPARE(again->g.GameType, 4);
    QCOMPARE(again->g.PlayerCode, code);
    again->flow.new_game();
    // The server's board with the last turn's new balloons, and its score.
    QCOMPARE(board_digits(again->g.Board), board_digits(board));
    QCOMPARE(again->g.Score1, score);
    // And it plays on from there.
    MovePicker picker(10);
    const std::optional<Move> move = picker.pick(again->g);
    QVERIFY(move);
    again->play(*move);
    const std::optional<Slot> kept = server_state(4, code);
    QVERIFY(kept);
    QCOMPARE(kept->TurnBoardText, board_digits(again->g.Board));
    QVERIFY2(complaints_of({again.get()}).isEmpty(), qPrintable(complaints_of({again.get()})));
}

void InternetPlay::the_server_stops_and_starts_again_mid_game()
{
    auto seat1 = client(71), seat2 = client(72);
    start_two_player_game(*seat1, *seat2);
    if (QTest::currentTestFailed()) return;
    const QList<NetClient*> both{seat1.get(), seat2.get()};
    std::vector<MovePicker> pickers{MovePicker(11), MovePicker(12)};
    for (int turn = 0; turn < 2; ++turn) {
        play_turn(both, pickers);
        if (QTest::currentTestFailed()) return;
    }

    NetClient* moving = mover(both);
    QVERIFY(moving);
    NetClient* waiting = moving == seat1.get() ? seat2.get() : seat1.get();
    const BoardGrid waitingBoard = waiting->g.Board;
    QVERIFY(server_->stop());

    // The upload of this turn fails without a word.
    const std::optional<Move> move = pickers.at(size_t(moving->g.MySeat - 1)).pick(moving->g);
    QVERIFY(move);
    moving->play(*move);
    QVERIFY(!moving->my_turn());
    const BoardGrid movedBoard = moving->g.Board;
    // Both pollers keep trying; nothing changes on either board.
    for (int tick = 0; tick < 3; ++tick) {
        moving->poll_tick();
        waiting->poll_tick();
    }
    QVERIFY(moving->view.running(GameTimer::Poll));
    QVERIFY(waiting->view.running(GameTimer::Poll));
    QCOMPARE(board_digits(moving->g.Board), board_digits(movedBoard));
    QCOMPARE(board_digits(waiting->g.Board), board_digits(waitingBoard));
    QVERIFY(!waiting->my_turn());
    QVERIFY2(complaints_of(both).isEmpty(), qPrintable(complaints_of(both)));

    // Back on the same port with the same data: the turn made meanwhile reaches the other computer.
    QVERIFY(server_->start());
    QVERIFY2(poll_until(
                 both, [&] { return same_board_and_turn(both); }, PatientMs),
             qPrintable(disagreement(both)));
    QVERIFY2(disagreement(both).isEmpty(), qPrintable(disagreement(both)));
    QVERIFY(waiting->my_turn());
    QCOMPARE(board_digits(waiting->g.Board), board_digits(movedBoard));
    // And the game goes on to the next turn.
    play_turn(both, pickers);
    if (QTest::currentTestFailed()) return;
    QVERIFY(moving->my_turn());
    QVERIFY2(complaints_of(both).isEmpty(), qPrintable(complaints_of(both)));
}

QTEST_GUILESS_MAIN(InternetPlay)
#include "test_internet_play.moc"
