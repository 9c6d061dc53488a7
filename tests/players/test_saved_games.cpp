// The saved-games file and its 273-character slots, byte for byte in windows-1251.
#include "game/board.h"
#include "players/data_paths.h"
#include "players/record_file.h"
#include "players/saved_games.h"
#include "players/slot.h"
#include "players/text1251.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace trevonia;

class SavedGamesTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    FixedClock clock{QDateTime(QDate(2026, 3, 7), QTime(9, 5, 4))};

    static Game sample_game(int type)
    {
        Game g;
        g.GameType = type;
        g.PlayerCode = QStringLiteral("Q1W2E3R4");
        g.PlayerName = QStringLiteral("Їжак");
        g.MySeat = 2;
        g.GameState = 1;
        g.LastPlayer = 1;
        g.CurrentPlayer = 2;
        g.SavedNext1 = 3;
        g.SavedNext2 = 1;
        g.SavedNext3 = 2;
        g.FeePaid1 = 1;
        g.MoveFromX = 2;
        g.MoveFromY = 3;
        g.MoveToX = 6;
        g.MoveToY = 5;
        BoardGrid b{};
        clear_board(b);
        b(1, 1) = Red;
        b(6, 5) = Green;
        b(3, 2) = Blue;
        g.BoardText = board_text(b);
        b(4, 4) = Red;
        g.TurnBoardText = board_text(b);
        g.Seated1 = g.Seated2 = 1;
        g.Score1 = 125;
        g.Score2 = 7;
        g.Score3 = 0;
        g.PlayerName1 = QStringLiteral("Їжак");
        g.PlayerName2 = QStringLiteral("Ґава Євгенія");
        g.PlayerName3 = QStringLiteral(" ");
        g.InviteAddress2 = QStringLiteral("friend@example.org");
        g.GameCode = QStringLiteral("Q1W2E3R4");
        return g;
    }

    QByteArray file_bytes(const QString& code)
    {
        QFile f(saved_games_file(dir.path(), code));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void slot_round_trip()
    {
        Game g = sample_game(5);
        SavedGames store(dir.path(), clock);
        QVERIFY(store.Save_Game(g));
        QCOMPARE(g.BoardText.size(), 30); // blanks gone, stored back
        Game back;
        back.GameType = 5;
        back.PlayerCode = g.PlayerCode;
        store.Read_Game(back);
        QCOMPARE(back.MySeat, 2);
        QCOMPARE(back.CurrentPlayer, 2);
        QCOMPARE(back.NextBalloons, (std::array<int, 4>{0, 3, 1, 2}));
        QCOMPARE(back.SelX, 2);
        QCOMPARE(back.DestY, 5);
        QCOMPARE(back.Board(3, 2), Blue);
        QCOMPARE(back.ReplayBoard(6, 5), Green);
        QCOMPARE(back.TurnBoard(4, 4), Red);
        QCOMPARE(back.Score1, 125);
        QCOMPARE(back.Score2, 7);
        QCOMPARE(back.PlayerName2, QStringLiteral("Ґава Євгенія"));
        QCOMPARE(back.InviteAddress2, QStringLiteral("friend@example.org"));
        QCOMPARE(back.GameCode, QStringLiteral("Q1W2E3R4"));
        QCOMPARE(back.SavedDate, QStringLiteral("07.03.2026"));
        QCOMPARE(back.SavedTime, QStringLiteral("09:05:04"));
        // Saving what was read gives the same slot again.
        const QByteArray first = file_bytes(g.PlayerCode);
        QVERIFY(store.Save_Game(back));
        QCOMPARE(file_bytes(g.PlayerCode), first);
    }

    void damaged_board_keeps_its_cells_in_place()
    {
        // A blank and a letter among the board digits: each is one cell that reads 0.
        Game original = sample_game(1);
        QString slot = build_slot(original, clock.now());
        slot[15 + 2] = ' ';
        slot[15 + 3] = 'x';
        slot[45 + 4] = ' ';
        Game g;
        read_slot(slot, g);
        QCOMPARE(g.Board(3, 2), Blue);
        const QString saved = build_slot(g, clock.now());
        Game back;
        read_slot(saved, back);
        QCOMPARE(back.Board, g.Board);
        QCOMPARE(back.TurnBoard, g.TurnBoard);
        QCOMPARE(saved.mid(15, 30), board_text(g.Board).remove(' '));
    }

    void slot_bytes_match_the_layout()
    {
        Game g = sample_game(1);
        g.PlayerName1 = QStringLiteral("Оля");
        const QByteArray slot = to1251(build_slot(g, clock.now()));
        QCOMPARE(slot.size(), 272);
        QCOMPARE(slot.left(15), QByteArray("121123121002365"));
        QCOMPARE(slot.mid(75, 18), QByteArray("07.03.202609:05:04"));
        QCOMPARE(slot.mid(93, 3), QByteArray("110"));
        QCOMPARE(slot.mid(96, 6), QByteArray("   125"));
        // A three-letter name: 27 spaces, then the name, one byte a letter.
        QCOMPARE(slot.mid(102, 30), QByteArray(27, ' ') + to1251(QStringLiteral("Оля")));
        QCOMPARE(slot.mid(198, 6), QByteArray("     0"));
        QCOMPARE(slot.mid(264, 8), QByteArray("Q1W2E3R4"));
    }

    void saving_one_type_touches_only_its_slot()
    {
        SavedGames store(dir.path(), clock);
        QVERIFY(store.write_default_slots(QStringLiteral("Z9Y8X7W6"), QStringLiteral("Марко")));
        const QByteArray before = file_bytes(QStringLiteral("Z9Y8X7W6"));
        QCOMPARE(before.size(), SaveRecordLength);
        Game g = sample_game(5);
        g.PlayerCode = QStringLiteral("Z9Y8X7W6");
        QVERIFY(store.Save_Game(g));
        const QByteArray after = file_bytes(QStringLiteral("Z9Y8X7W6"));
        QCOMPARE(after.size(), SaveRecordLength);
        QCOMPARE(after.left(1092), before.left(1092));
        QCOMPARE(after.mid(1092 + 273), before.mid(1092 + 273));
        QVERIFY(after.mid(1092, 273) != before.mid(1092, 273));
    }

    void default_slots_have_nothing_to_continue()
    {
        SavedGames store(dir.path(), clock);
        QVERIFY(store.write_default_slots(QStringLiteral("D3FAULT0"), QStringLiteral("Марко")));
        Game g;
        g.PlayerCode = QStringLiteral("D3FAULT0");
        store.Load_Session_Info(g);
        QCOMPARE(g.SaveSlots[1].left(15), QStringLiteral("110010010010000"));
        QCOMPARE(g.SaveSlots[9].mid(102, 30), QStringLiteral("Марко").leftJustified(30));
        for (int k = 1; k <= 9; ++k)
            QVERIFY(!continuable_types(g)[k]);
    }

    void damaged_files_read_as_no_game_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("truncated in slot 1") << QByteArray("1111231");
        QTest::newRow("letters where digits belong")
            << QByteArray("1xx??abcdefghijklmn") + QByteArray(300, 'z');
        QTest::newRow("half a record") << QByteArray(1200, ' ');
    }

    void damaged_files_read_as_no_game()
    {
        QFETCH(QByteArray, content);
        const QString code = QStringLiteral("BAD00001");
        QFile f(saved_games_file(dir.path(), code));
        QDir().mkpath(config_folder(dir.path()));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();

        SavedGames store(dir.path(), clock);
        Game g;
        g.PlayerCode = code;
        g.GameType = 4;
        store.Read_Game(g);
        QCOMPARE(g.GameState, 0);
        QCOMPARE(g.Score1, 0);
        QVERIFY(!continuable_types(g)[4]);
        // The next save repairs the file to a whole record.
        Game s = sample_game(2);
        s.PlayerCode = code;
        QVERIFY(store.Save_Game(s));
        QCOMPARE(file_bytes(code).size(), SaveRecordLength);
    }

    void unwritable_folder_is_reported()
    {
        QTemporaryDir ro;
        QFile blocker(ro.path() + "/gamedata");
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        blocker.close();
        SavedGames store(ro.path(), clock);
        Game g = sample_game(1);
        QVERIFY(!store.Save_Game(g));
        QVERIFY(!store.last_error().isEmpty());
    }
};

QTEST_GUILESS_MAIN(SavedGamesTest)
#include "test_saved_games.moc"
