// The slot and the state text: every field there and back, byte for byte in windows-1251, both lengths
// of the state text, and the texts that are no game.
#include "game/board.h"
#include "game/state_text.h"
#include "game/text1251.h"

#include <QTest>

using namespace trevonia;

// Lets Slot serve as a column of test data and be read back with QFETCH.
Q_DECLARE_METATYPE(trevonia::Slot)

namespace {

// A running two-player Internet game, seat 2 to move, every field away from its blank value.
Slot sample()
{
    Slot s;
    s.GameType = 5;
    s.MySeat = 2;
    s.GameState = 1;
    s.LastPlayer = 1;
    s.CurrentPlayer = 2;
    s.SavedNext1 = 3;
    s.SavedNext2 = 1;
    s.SavedNext3 = 2;
    s.FeePaid1 = 1;
    s.FeePaid2 = 0;
    s.FeePaid3 = 1;
    s.MoveFromX = 2;
    s.MoveFromY = 3;
    s.MoveToX = 6;
    s.MoveToY = 5;
    // Board texts hold one digit per cell, row by row, six cells to a row. The '1' at the 19th
    // character of the turn board is cell (1, 4), which the board text leaves empty.
    s.BoardText = QStringLiteral("100000002000000000000000000003");
    s.TurnBoardText = QStringLiteral("100000002000000000100000000003");
    s.SavedDate = QStringLiteral("07.03.2026");
    s.SavedTime = QStringLiteral("09:05:04");
    s.Seated1 = 1;
    s.Seated2 = 1;
    s.Seated3 = 0;
    s.Score1 = 125;
    s.PlayerName1 = QStringLiteral("Їжак");
    s.Score2 = -7;
    s.PlayerName2 = QStringLiteral("Ґава Євгенія");
    s.InviteAddress2 = QStringLiteral("friend@example.org");
    s.Score3 = 99999;
    s.PlayerName3 = QStringLiteral("Ярина");
    s.InviteAddress3 = QStringLiteral("третій@приклад.укр");
    s.GameCode = QStringLiteral("Q1W2E3R4");
    return s;
}

// The same game written out field by field, as the layout gives it.
QString sample_text()
{
    // Fifteen one-digit fields come first: type, seat, state, last and current player, three saved
    // previews, three fee flags and the move's two cells. Then come the boards at 16 and 46, the
    // date at 76, the time at 86 and the seats at 94. Scores take 6 characters and names and
    // addresses take 30 each; player 1 has no address. The code fills 265 to 272.
    return QStringLiteral("521123121012365") + QStringLiteral("100000002000000000000000000003") +
           QStringLiteral("100000002000000000100000000003") + QStringLiteral("07.03.2026") +
           QStringLiteral("09:05:04") + QStringLiteral("110") + QStringLiteral("   125") +
           QStringLiteral("Їжак").rightJustified(30) + QStringLiteral("    -7") +
           QStringLiteral("Ґава Євгенія").rightJustified(30) +
           QStringLiteral("friend@example.org").rightJustified(30) + QStringLiteral(" 99999") +
           QStringLiteral("Ярина").rightJustified(30) +
           QStringLiteral("третій@приклад.укр").rightJustified(30) + QStringLiteral("Q1W2E3R4");
}

} // namespace

class StateTextTest : public QObject {
    Q_OBJECT
private slots:
    void slot_is_built_field_by_field()
    {
        const QString text = build_slot(sample());
        // A slot with an eight-character code is exactly the minimal state text, 272 characters.
        QCOMPARE(text.size(), StateMinLength);
        QCOMPARE(text, sample_text());
        // One byte a character, so every field keeps its byte offset in the file.
        QCOMPARE(to1251(text).size(), StateMinLength);
        // Offset 102, counted from zero, is the first name's field; the four-letter name is padded
        // on the left with 26 blanks.
        QCOMPARE(to1251(text).mid(102, 30), QByteArray(26, ' ') + to1251(QStringLiteral("Їжак")));
    }

    void slot_round_trip_data()
    {
        QTest::addColumn<Slot>("slot");
        QTest::newRow("running two-player game") << sample();
        Slot one = sample();
        one.GameType = 7;
        one.MySeat = 1;
        one.LastPlayer = one.CurrentPlayer = 1;
        one.Seated2 = 0;
        one.Score1 = 0;
        one.PlayerName2 = one.InviteAddress2 = one.PlayerName3 = one.InviteAddress3 = QString();
        QTest::newRow("one-player rated game") << one;
        Slot three = sample();
        three.GameType = 9;
        three.CurrentPlayer = 3;
        three.LastPlayer = 2;
        three.GameState = 8;
        three.Seated3 = 1;
        three.Score1 = -9999;
        // A name of 30 characters leaves no padding, and -9999 fills the six-character score
        // field.
        three.PlayerName1 = QStringLiteral("Ім'я з тридцяти літер ровно!!!");
        QTest::newRow("three players, full name, lowest score") << three;
        Slot fresh = sample();
        fresh.MoveFromX = fresh.MoveFromY = fresh.MoveToX = fresh.MoveToY = 0;
        fresh.SavedDate = QString(10, u' ');
        fresh.SavedTime = QString(8, u' ');
        fresh.GameCode = QString(8, u' ');
        QTest::newRow("never saved, no move, no code") << fresh;
        Slot invited = sample();
        invited.GameState = 2;
        invited.GameCode = QStringLiteral("Q1W2E3R4K"); // the saved file keeps 9 of the 12 characters
        QTest::newRow("invitation code cut by the file") << invited;
    }
    void slot_round_trip()
    {
        QFETCH(Slot, slot);
        const QString text = build_slot(slot);
        // The text must fit within the slot's width in the file.
        QVERIFY(text.size() <= SlotLength);
        // Through the file's bytes and back.
        const QString read = from1251(to1251(text));
        // The type passed in must match the slot's own type, or parsing fails, as the sample read
        // as type 6 shows.
        const std::optional<Slot> back = parse_slot(read, slot.GameType);
        QVERIFY(back);
        QCOMPARE(*back, slot);
        // Building again from the parsed slot gives the same text, so the round trip neither loses
        // nor alters anything.
        QCOMPARE(build_slot(*back), text);
        // The file pads the slot to its width; that changes nothing.
        QCOMPARE(parse_slot(read.leftJustified(SlotLength), slot.GameType), back);
    }

    void state_text_round_trip_data()
    {
        QTest::addColumn<QString>("gameCode");
        QTest::addColumn<QString>("chatKey");
        QTest::addColumn<int>("length");
        // After 264 characters of fields come the code and the key: 264 + 8 = 272 with no key, 276
        // with a key of four, and 264 + 12 + 4 = 280 for an invitation.
        QTest::newRow("no chat key yet") << QStringLiteral("Q1W2E3R4") << QString() << 272;
        QTest::newRow("a later turn") << QStringLiteral("Q1W2E3R4") << QStringLiteral("K7Z0") << 276;
        QTest::newRow("first upload of an invitation")
            << QStringLiteral("Q1W2E3R4K7Z0") << QStringLiteral("K7Z0") << StateMaxLength;
    }
    void state_text_round_trip()
    {
        QFETCH(QString, gameCode);
        QFETCH(QString, chatKey);
        QFETCH(int, length);
        Slot slot = sample();
        slot.MySeat = 0; // the server's copy names no seat
        slot.GameCode = gameCode;
        slot.ChatKey = chatKey;
        const QString text = build_state_text(slot);
        QCOMPARE(text.size(), length);
        // The server's copy is the slot text with the seat digit, its second character, set to 0.
        QCOMPARE(text.left(264), sample_text().left(264).replace(1, 1, u'0'));
        // Only the code and the chat key follow the fields, with no padding.
        QCOMPARE(text.mid(264), gameCode + chatKey);

        const std::optional<Slot> back = parse_state_text(from1251(to1251(text)));
        QVERIFY(back);
        QCOMPARE(*back, slot);
        QCOMPARE(build_state_text(*back), text);
        // Both forms read alike: the game's code at 265 to 272, the key after it.
        QCOMPARE(back->GameCode.left(8), QStringLiteral("Q1W2E3R4"));
        // Only the 280-character form reads as an invitation.
        QCOMPARE(back->is_invitation(), length == StateMaxLength);
        // The saved copy of the same state is cut at the slot's width.
        QCOMPARE(build_slot(slot), text.left(SlotLength).left(264 + gameCode.size()));
    }

    void state_text_rejects_data()
    {
        QTest::addColumn<QString>("text");
        // A valid 276-character text with an eight-character code and a four-character key; each
        // row below changes one thing in it.
        const QString good = build_state_text([] {
            Slot s = sample();
            s.ChatKey = QStringLiteral("K7Z0");
            return s;
        }());
        QVERIFY(parse_state_text(good));
        // Overwrites text starting at a position counted from one, the way the layout numbers
        // positions.
        auto with = [&](int position, const QString& part) {
            return QString(good).replace(position - 1, part.size(), part);
        };
        // 271 characters stop one short of the end of the code.
        QTest::newRow("cut before the code ends") << good.left(271);
        QTest::newRow("key of five") << good + u'A';
        // 279 characters fall between the 276 of a keyed text and the 280 of an invitation.
        QTest::newRow("between the two lengths") << good + QStringLiteral("ABC");
        QTest::newRow("longer than an invitation") << good + QStringLiteral("ABCDE");
        // The first character is the game type, and neither 2 nor 0 is accepted there.
        QTest::newRow("local game") << with(1, QStringLiteral("2"));
        QTest::newRow("type 0") << with(1, QStringLiteral("0"));
        QTest::newRow("blank game code") << with(265, QStringLiteral("        "));
        QTest::newRow("key in lower case") << with(273, QStringLiteral("k7z0"));
        QTest::newRow("path in the key") << with(273, QStringLiteral("/../"));
        // A twelve-character code must end in the key, but here the code ends in AAAA while the
        // key is K7Z0.
        QTest::newRow("invitation whose code does not end in the key")
            << good.left(272) + QStringLiteral("AAAAK7Z0");
        // Position 20 lies inside the board text, which starts at 16.
        QTest::newRow("board digit 4") << with(20, QStringLiteral("4"));
        // Position 5 holds the player to move, and game type 5 seats only two players.
        QTest::newRow("turn of player 3 in a two-player game") << with(5, QStringLiteral("3"));
        // Position 97 starts the first score's six-character field.
        QTest::newRow("score with a letter") << with(97, QStringLiteral("  12a5"));
        // Position 110 lies inside the first player's name.
        QTest::newRow("line break in a name") << with(110, QStringLiteral("\n"));
        // Position 76 starts the saved date, which must be a real calendar date.
        QTest::newRow("31 February") << with(76, QStringLiteral("31.02.2026"));
    }
    void state_text_rejects()
    {
        QFETCH(QString, text);
        QVERIFY(!parse_state_text(text));
    }

    void slot_that_holds_no_game()
    {
        // Blank is no game; a slot too long or of another game type is damaged.
        QCOMPARE(parse_slot(QString(), 3), std::optional<Slot>(Slot{}));
        // A slot of nothing but blanks reads as an empty slot, even for type 9.
        QCOMPARE(parse_slot(QString(SlotLength, u' '), 9), std::optional<Slot>(Slot{}));
        // The sample is type 5, so reading it as type 6 or type 10 fails, and two blanks past its
        // 272 characters already exceed the slot's width.
        QVERIFY(!parse_slot(build_slot(sample()), 6));
        QVERIFY(!parse_slot(build_slot(sample()) + QStringLiteral("  "), 5));
        QVERIFY(!parse_slot(build_slot(sample()), 10));
        Game g;
        // Reading a blank slot leaves the game unstarted, with a blank eight-character code.
        read_slot(QString(), g);
        QCOMPARE(g.GameState, 0);
        QCOMPARE(g.GameCode, QString(8, u' '));
    }

    void default_slot_reads_as_documented()
    {
        // The default slot of every game type must parse back with player 1 seated and to move, an
        // empty board, no date and a code of eight zeros.
        for (int type = FirstGameType; type <= LastGameType; ++type) {
            const std::optional<Slot> s = parse_slot(default_slot(type, QStringLiteral("Марко")), type);
            QVERIFY(s);
            QCOMPARE(s->GameType, type);
            QCOMPARE(s->MySeat, 1);
            QCOMPARE(s->GameState, 0);
            QCOMPARE(s->CurrentPlayer, 1);
            // The three preview digits read 0, 0 and 1.
            QCOMPARE(s->SavedNext1 * 100 + s->SavedNext2 * 10 + s->SavedNext3, 1);
            QCOMPARE(s->BoardText, QString(30, u'0'));
            QCOMPARE(s->SavedDate.trimmed(), QString());
            QCOMPARE(s->Seated1, 1);
            QCOMPARE(s->PlayerName1, QStringLiteral("Марко"));
            QCOMPARE(s->GameCode, QStringLiteral("00000000"));
        }
    }

    void game_state_to_slot_and_back()
    {
        Game g;
        g.GameType = 5;
        const std::optional<Slot> s = parse_slot(sample_text(), 5);
        QVERIFY(s);
        restore_slot(*s, g);
        // The saved previews 3, 1 and 2 fill entries 1 to 3, and entry 0 stays 0.
        QCOMPARE(g.NextBalloons, (std::array<int, 4>{0, 3, 1, 2}));
        // The move's from-cell becomes the selection and its to-cell becomes the destination.
        QCOMPARE(QPoint(g.SelX, g.SelY), QPoint(2, 3));
        QCOMPARE(QPoint(g.DestX, g.DestY), QPoint(6, 5));
        QCOMPARE(g.Board(1, 1), Red);
        // The '2' at the ninth character of both texts is cell (3, 2).
        QCOMPARE(g.ReplayBoard(3, 2), Blue);
        QCOMPARE(g.TurnBoard(1, 4), Red);
        // Cell (1, 4) holds red only in the turn board text.
        QCOMPARE(g.Board(1, 4), Empty);
        QCOMPARE(g.Score2, -7);
        QCOMPARE(g.InviteAddress3, QStringLiteral("третій@приклад.укр"));

        // Saved again at the same moment, the state gives the same text; the board texts lose their
        // blanks on the way and keep them lost.
        g.BoardText = board_text(g.Board);
        // board_text gives 60 characters for the 30 cells; build_slot then writes the 30-digit
        // form back into g.BoardText.
        QCOMPARE(g.BoardText.size(), 60);
        QCOMPARE(build_slot(g, QDateTime(QDate(2026, 3, 7), QTime(9, 5, 4))), sample_text());
        QCOMPARE(g.BoardText, s->BoardText);

        // An invitation's code reaches the game as the inviter's 8 characters.
        Slot invited = *s;
        invited.GameCode = QStringLiteral("Q1W2E3R4K7Z0");
        restore_slot(invited, g);
        // restore_slot keeps the first eight characters of a twelve-character code.
        QCOMPARE(g.GameCode, QStringLiteral("Q1W2E3R4"));
    }
};

QTEST_GUILESS_MAIN(StateTextTest)
#include "test_state_text.moc"
