// The saved-games file and its 273-character slots, byte for byte in windows-1251, and what a damaged
// file reads as.
#include "../support/fake_dialogs.h"
#include "game/board.h"
#include "game/data_paths.h"
#include "game/state_text.h"
#include "game/text1251.h"
#include "players/data_root.h"
#include "players/record_file.h"
#include "players/roster.h"
#include "players/saved_games.h"
#include "players/sign_in.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace trevonia;

// A players list of one: Марко with the given code.
Roster roster_of_marko(const QString& code)
{
    // Only record 1 is filled, so signing in on record 1 opens the saved-games file named by the
    // given code.
    Roster roster;
    roster.RosterNames[1] = QStringLiteral("Марко");
    roster.RosterCodes[1] = code;
    roster.RosterDates[1] = QStringLiteral("01.01.2026");
    roster.RosterTimes[1] = QStringLiteral("10:00:00");
    return roster;
}

class SavedGamesTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Every save through this clock is stamped "07.03.2026" "09:05:04", which the round trip reads
    // back.
    FixedClock clock{QDateTime(QDate(2026, 3, 7), QTime(9, 5, 4))};

    // Each field gets its own value, so each one can be found at a known place in the slot bytes.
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
        // The turn board is the board plus one red cell at (4, 4), so the two boards can be told
        // apart after reading.
        g.TurnBoardText = board_text(b);
        g.Seated1 = g.Seated2 = 1;
        g.Score1 = 125;
        g.Score2 = 7;
        g.Score3 = 0;
        g.PlayerName1 = QStringLiteral("Їжак");
        g.PlayerName2 = QStringLiteral("Ґава Євгенія");
        // The third player's name is a single space.
        g.PlayerName3 = QStringLiteral(" ");
        g.InviteAddress2 = QStringLiteral("friend@example.org");
        g.GameCode = QStringLiteral("Q1W2E3R4");
        return g;
    }

    QByteArray file_bytes(const QString& code)
    {
        QFile f(saved_games_file(dir.path(), code));
        // A missing or unreadable file reads as empty bytes.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The folder is made first and old content is truncated; the write must store every byte or
    // the test fails.
    void write_file(const QString& code, const QByteArray& content)
    {
        QDir().mkpath(config_folder(dir.path()));
        QFile f(saved_games_file(dir.path(), code));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(content), content.size());
    }

private slots:

    // An install that only root may write to keeps every player's files in that player's own folder.
    void player_files_go_where_they_can_be_written_data()
    {
        // The state of the program's gamedata folder: writable, not yet made, or read-only.
        QTest::addColumn<QString>("programGamedata");
        QTest::addColumn<bool>("inProgramFolder");
        QTest::newRow("build tree") << QStringLiteral("writable") << true;
        QTest::newRow("gamedata not made yet") << QStringLiteral("missing") << true;
        QTest::newRow("read-only gamedata") << QStringLiteral("read-only") << false;
    }
    void player_files_go_where_they_can_be_written()
    {
        QFETCH(QString, programGamedata);
        QFETCH(bool, inProgramFolder);
        QTemporaryDir program, user;
        const QString gamedata = data_folder(program.path());
        if (programGamedata != QStringLiteral("missing")) QVERIFY(QDir().mkpath(gamedata));
        if (programGamedata == QStringLiteral("read-only")) {
            QVERIFY(QFile::setPermissions(gamedata, QFile::ReadOwner | QFile::ExeOwner));
            QFile probe(gamedata + QStringLiteral("probe"));
            // Some users, such as root, can still write into a read-only folder; the case cannot
            // be tested for them.
            if (probe.open(QIODevice::WriteOnly)) QSKIP("this user writes to read-only folders (root)");
        }
        // The program folder is chosen when its gamedata can be written or is still missing;
        // otherwise the user's own folder is used.
        const QString root = player_data_root(program.path(), user.filePath(QStringLiteral("trevonia")));
        // Write permission is given back before any check can return early, so the temporary
        // folder can still be cleaned up.
        QFile::setPermissions(gamedata, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(root, inProgramFolder ? program.path() : user.filePath(QStringLiteral("trevonia")));
        // The players file can be made there from nothing.
        Roster roster;
        QString error;
        // The chosen root must be usable: the players file is created there from nothing.
        QVERIFY2(check_roster(root, roster, &error), qPrintable(error));
        QVERIFY(QFile::exists(players_file(root)));
    }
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
        // Index 0 is unused; indexes 1 to 3 come back from SavedNext1 to SavedNext3.
        QCOMPARE(back.NextBalloons, (std::array<int, 4>{0, 3, 1, 2}));
        // The saved move comes back as the selection (SelX from MoveFromX) and the destination
        // (DestY from MoveToY).
        QCOMPARE(back.SelX, 2);
        QCOMPARE(back.DestY, 5);
        QCOMPARE(back.Board(3, 2), Blue);
        QCOMPARE(back.ReplayBoard(6, 5), Green);
        // The turn board keeps the red cell that the plain board does not have.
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
        // Saving the game that was just read must reproduce the slot exactly, with nothing lost or
        // padded differently.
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
        // Cell (3, 2) still reads Blue, so the damaged characters did not shift the cells after
        // them.
        QCOMPARE(g.Board(3, 2), Blue);
        const QString saved = build_slot(g, clock.now());
        Game back;
        read_slot(saved, back);
        QCOMPARE(back.Board, g.Board);
        QCOMPARE(back.TurnBoard, g.TurnBoard);
        // Written again, the board holds 30 digits with no blanks.
        QCOMPARE(saved.mid(15, 30), board_text(g.Board).remove(' '));
    }

    void slot_bytes_match_the_layout()
    {
        Game g = sample_game(1);
        g.PlayerName1 = QStringLiteral("Оля");
        const QByteArray slot = to1251(build_slot(g, clock.now()));
        // A built slot is 272 characters; each slot in the file takes 273.
        QCOMPARE(slot.size(), 272);
        // The header follows the sample game: type 1, seat 2, state 1, last player 1, current
        // player 2, next balloons 3 1 2, fee 1, two zero digits, then the move 2 3 to 6 5.
        QCOMPARE(slot.left(15), QByteArray("121123121002365"));
        QCOMPARE(slot.mid(75, 18), QByteArray("07.03.202609:05:04"));
        // Three seat flags: seats 1 and 2 are taken, seat 3 is free.
        QCOMPARE(slot.mid(93, 3), QByteArray("110"));
        // Scores are right-aligned in six characters.
        QCOMPARE(slot.mid(96, 6), QByteArray("   125"));
        // A three-letter name: 27 spaces, then the name, one byte a letter.
        QCOMPARE(slot.mid(102, 30), QByteArray(27, ' ') + to1251(QStringLiteral("Оля")));
        // A score of zero still fills all six characters.
        QCOMPARE(slot.mid(198, 6), QByteArray("     0"));
        // The game code takes the last eight characters of the slot.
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
        // Type 5 is the fifth 273-byte slot, starting at 4 × 273 = 1092; the bytes before and
        // after it must not change.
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
        // Default slots carry nothing that can be continued; the loop below checks all nine.
        QCOMPARE(g.SaveSlots[1].left(15), QStringLiteral("110010010010000"));
        QCOMPARE(g.SaveSlots[9].mid(102, 30), QStringLiteral("Марко").leftJustified(30));
        for (int k = 1; k <= 9; ++k)
            QVERIFY(!continuable_types(g)[k]);
    }

    void empty_file_holds_no_game_yet()
    {
        // What opening a missing file leaves behind: nothing saved, nothing damaged.
        const QString code = QStringLiteral("EMPTY001");
        // An empty file stands in for one that has just been opened for the first time.
        write_file(code, QByteArray());
        FakeDialogs dialogs;
        SavedGames store(dir.path(), clock, &dialogs);
        Game g;
        g.PlayerCode = code;
        QVERIFY(store.Load_Session_Info(g));
        for (int k = 1; k <= 9; ++k)
            QVERIFY(!continuable_types(g)[k]);
        Game s = sample_game(2);
        s.PlayerCode = code;
        QVERIFY(store.Save_Game(s));
        QCOMPARE(file_bytes(code).size(), SaveRecordLength);
        // Saving type 2 into an empty file writes the whole record, with the other slots as
        // blanks; slot 1 is 273 spaces.
        QCOMPARE(file_bytes(code).left(1 * 273), QByteArray(273, ' '));
        // An empty file counts as nothing saved, so no warning is shown.
        QVERIFY(dialogs.warnings.isEmpty());
    }

    void damaged_slot_reads_as_no_game_data()
    {
        // The position counts from 1 inside the fifth slot, matching the layout positions the rows
        // name.
        QTest::addColumn<int>("position"); // in the slot, from 1
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("type of another game") << 1 << QByteArray("3");
        QTest::newRow("seat 7") << 2 << QByteArray("7");
        QTest::newRow("blank seat") << 2 << QByteArray(" ");
        QTest::newRow("unknown state 5") << 3 << QByteArray("5");
        QTest::newRow("state a letter") << 3 << QByteArray("x");
        // The damaged slot holds a two-player game, so a turn for player 3, or for nobody, cannot
        // be right.
        QTest::newRow("third player's turn in a two-player game") << 5 << QByteArray("3");
        QTest::newRow("nobody's turn in a two-player game") << 5 << QByteArray("0");
        QTest::newRow("next balloon of colour 4") << 6 << QByteArray("4");
        QTest::newRow("fee flag 2") << 9 << QByteArray("2");
        QTest::newRow("move from column 7") << 12 << QByteArray("7");
        QTest::newRow("move to row 0") << 15 << QByteArray("0");
        QTest::newRow("board digit 9") << 16 << QByteArray("9");
        QTest::newRow("board letter") << 30 << QByteArray("R");
        QTest::newRow("turn board digit 4") << 75 << QByteArray("4");
        QTest::newRow("31 February") << 76 << QByteArray("31.02.2026");
        QTest::newRow("date with letters") << 76 << QByteArray("07.Mar.026");
        QTest::newRow("25 o'clock") << 86 << QByteArray("25:00:00");
        QTest::newRow("date without a time") << 86 << QByteArray("        ");
        QTest::newRow("seat flag 2") << 94 << QByteArray("2");
        QTest::newRow("score with a letter") << 97 << QByteArray("  12a5");
        QTest::newRow("score with gaps") << 97 << QByteArray(" 1 2 5");
        QTest::newRow("score left-aligned") << 97 << QByteArray("125   ");
        QTest::newRow("blank score") << 133 << QByteArray("      ");
        QTest::newRow("control character in a name") << 110 << QByteArray("\x01");
        QTest::newRow("unassigned byte in a name") << 140 << QByteArray("\x98");
        QTest::newRow("line break in an address") << 180 << QByteArray("\n");
        QTest::newRow("game code in lower case") << 265 << QByteArray("q1w2e3r4");
        QTest::newRow("game code cut short") << 265 << QByteArray("Q1W2    ");
        // Position 273 is the filler after the 272 characters of the slot; it must hold only the
        // usual filler.
        QTest::newRow("control character as filler") << 273 << QByteArray("\x07");
    }

    void damaged_slot_reads_as_no_game()
    {
        QFETCH(int, position);
        QFETCH(QByteArray, bytes);
        // A running two-player Internet game in slot 5 and a normal two-player game in slot 2.
        const QString code = QStringLiteral("DAMAGED1");
        {
            SavedGames writer(dir.path(), clock);
            Game two = sample_game(2);
            two.PlayerCode = code;
            two.MySeat = 1;
            QVERIFY(writer.Save_Game(two));
            Game five = sample_game(5);
            five.PlayerCode = code;
            QVERIFY(writer.Save_Game(five));
        }
        QByteArray file = file_bytes(code);
        QCOMPARE(file.size(), SaveRecordLength);
        // The same damage goes into the fifth slot, at 4 × 273 plus the position counted from 0.
        file.replace(4 * 273 + position - 1, bytes.size(), bytes);
        write_file(code, file);

        FakeDialogs dialogs;
        SavedGames store(dir.path(), clock, &dialogs);
        Game g;
        g.PlayerCode = code;
        g.GameType = 5;
        store.Read_Game(g);
        // A damaged slot reads as no game at all: zero state and score, no names, empty boards.
        QCOMPARE(g.GameState, 0);
        QCOMPARE(g.Score1, 0);
        QCOMPARE(g.PlayerName2, QString());
        QCOMPARE(count_cells(g.Board, Empty), CellCount);
        QCOMPARE(count_cells(g.TurnBoard, Empty), CellCount);
        QVERIFY(!continuable_types(g)[5]);
        // The damage is kept to slot 5; the game in slot 2 can still be continued.
        QVERIFY(continuable_types(g)[2]);

        // One message naming the file, however often the game reads it.
        store.Load_Session_Info(g);
        store.Read_Game(g);
        // The file is named in one warning only, though it was read three times.
        QCOMPARE(dialogs.warnings.size(), 1);
        QVERIFY(dialogs.warnings[0].contains(shown_path(saved_games_file(dir.path(), code))));

        // Saving another game keeps the damaged slot's bytes as they were.
        Game two = sample_game(2);
        two.PlayerCode = code;
        two.Score1 = 300;
        QVERIFY(store.Save_Game(two));
        // Saving type 2 rewrites the file but copies the damaged slot's bytes unchanged.
        QCOMPARE(file_bytes(code).mid(4 * 273, 273), file.mid(4 * 273, 273));
        QCOMPARE(dialogs.warnings.size(), 1);
    }

    void unreadable_file_is_never_written_over_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("how"); // "folder" or "no permission" instead of the content
        // A fixed seed makes the noise the same on every run.
        QRandomGenerator random(20261213);
        QByteArray noise(SaveRecordLength, 0);
        random.fillRange(reinterpret_cast<quint32*>(noise.data()), SaveRecordLength / 4);
        // Nine blank slots: exactly a record's length, so only the length is wrong in the next two
        // rows.
        const QByteArray valid = QByteArray(273, ' ').repeated(9);
        QTest::newRow("random bytes of a whole record") << noise << QString();
        QTest::newRow("random bytes, any length") << noise.left(1000) << QString();
        QTest::newRow("not one slot") << QByteArray(SaveRecordLength, 'z') << QString();
        QTest::newRow("one byte short") << valid.chopped(1) << QString();
        QTest::newRow("a line break more") << valid + '\n' << QString();
        QTest::newRow("a folder in its place") << QByteArray() << QStringLiteral("folder");
        QTest::newRow("no read permission") << valid << QStringLiteral("no permission");
    }

    void unreadable_file_is_never_written_over()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, how);
        const QString code = QStringLiteral("UNREAD01");
        const QString path = saved_games_file(dir.path(), code);
        // The test object's folder is shared by all rows and tests, so anything the last row left
        // at this path is removed first.
        QFile::remove(path);
        QDir(path).removeRecursively();
        if (how == QStringLiteral("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else {
            write_file(code, content);
        }
        if (how == QStringLiteral("no permission")) {
            // All permissions are taken away, so the file exists but cannot be opened.
            QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
            QFile probe(path);
            if (probe.open(QIODevice::ReadOnly)) QSKIP("Permissions do not stop this user from reading.");
        }
        const Roster roster = roster_of_marko(code);

        FakeDialogs dialogs;
        SavedGames store(dir.path(), clock, &dialogs);
        Game g;
        g.GameType = 7;
        // Signing in fails, and last_error names the file that could not be read.
        QVERIFY(!sign_in(g, store, roster, 1));
        QVERIFY(store.last_error().contains(shown_path(path)));
        for (int k = 1; k <= 9; ++k) {
            // No slots are filled in from an unreadable file.
            QVERIFY(g.SaveSlots[k].isEmpty());
            QVERIFY(!continuable_types(g)[k]);
        }

        Game s = sample_game(1);
        s.PlayerCode = code;
        // Neither a save nor the default slots may write over the file.
        QVERIFY(!store.Save_Game(s));
        QVERIFY(store.last_error().contains(shown_path(path)));
        QVERIFY(!store.write_default_slots(code, QStringLiteral("Марко")));
        // Permissions are given back so the content can be compared and later rows can remove the
        // file.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (how == QStringLiteral("folder"))
            QVERIFY(QFileInfo(path).isDir());
        else
            QCOMPARE(file_bytes(code), content);
    }

    void sign_in_passes_over_a_damaged_slot()
    {
        const QString code = QStringLiteral("SIGNIN01");
        SavedGames writer(dir.path(), clock);
        QVERIFY(writer.write_default_slots(code, QStringLiteral("Марко")));
        Game g = sample_game(2);
        g.PlayerCode = code;
        g.MySeat = 1;
        QVERIFY(writer.Save_Game(g));
        // The type 5 game is saved in 2030, so it is newer than the type 2 game.
        FixedClock later(QDateTime(QDate(2030, 1, 1), QTime(0, 0)));
        SavedGames laterWriter(dir.path(), later);
        g = sample_game(5);
        g.PlayerCode = code;
        QVERIFY(laterWriter.Save_Game(g));
        // The newer game has a name with a control character: a garbled name, not a player's.
        QByteArray file = file_bytes(code);
        // The byte lands in slot 5's name field, at position 141 of that slot.
        file[4 * 273 + 140] = '\x1b';
        write_file(code, file);

        const Roster roster = roster_of_marko(code);
        FakeDialogs dialogs;
        SavedGames store(dir.path(), clock, &dialogs);
        Game signedIn;
        QVERIFY(sign_in(signedIn, store, roster, 1));
        // Type 5 is newer but damaged, so sign-in passes over it and opens type 2.
        QCOMPARE(signedIn.GameType, 2);
        // The damaged slot gives exactly one warning during sign-in.
        QCOMPARE(dialogs.warnings.size(), 1);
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
        // The failed save leaves a message in last_error.
        QVERIFY(!store.last_error().isEmpty());
    }
};

// Runs every private slot of SavedGamesTest without a GUI application.
QTEST_GUILESS_MAIN(SavedGamesTest)
#include "test_saved_games.moc"
