/*
 * Builds and reads the 273-character slot: fixed fields at fixed 1-based positions holding single
 * digits, two board texts, the save stamp, and each seat's score, name and invite address.
 * build_slot writes the fields in the order read_slot reads them, and the positions in read_slot
 * are the layout; a field that changes width moves every field after it. The text helpers at the
 * end are shared with the players file.
 */
#include "players/slot.h"

#include "game/board.h"

#include <QtMath>

namespace trevonia {

namespace {

QString digit(int value)
{
    // A field holds one character; anything wider would shift every later field.
    return QString::number(qBound(0, value, 9));
}

QString clean_board_text(const QString& text)
{
    // The game writes a blank before every cell; a board read from a slot has none, and there a blank or
    // any other stray character is a cell of its own that reads 0: removing it would shift the cells after.
    BoardGrid b{};
    // A text of exactly CellCount characters is read as it is; any other is read with its blanks
    // dropped. Reading it into a board and writing it back gives a normalized text, and the blanks
    // are then removed.
    read_board_text(text.size() == CellCount ? text : QString(text).remove(' '), b);
    return board_text(b).remove(' ');
}

int digit_at(const QString& slot, int position)
{
    // Positions are 1-based, as in read_slot. A position past the end, or a character that is not
    // a digit, reads as 0.
    const int i = position - 1;
    if (i < 0 || i >= slot.size()) return 0;
    const QChar c = slot.at(i);
    return (c >= '0' && c <= '9') ? c.digitValue() : 0;
}

QString field(const QString& slot, int position, int width)
{
    // A slot that is too short pads with blanks, so its trimmed names come out empty.
    return slot.mid(position - 1, width).leftJustified(width, ' ');
}

int score_field(const QString& slot, int position)
{
    return leading_number(field(slot, position, 6).trimmed());
}

QString score_text(int score)
{
    // The bounds keep the number within 6 characters: 123456 becomes " 99999" and −12345 becomes
    // "-9999".
    return right_aligned(number_text(qBound(-9999, score, 99999)), 6);
}

} // namespace

QString right_aligned(const QString& text, int width)
{
    return text.left(width).rightJustified(width, ' ');
}

QString left_aligned(const QString& text, int width)
{
    return text.left(width).leftJustified(width, ' ');
}

QString number_text(int value)
{
    // 7 gives " 7" and −7 gives "-7", both the width of the sign column.
    return value < 0 ? QString::number(value) : QStringLiteral(" %1").arg(value);
}

int leading_number(const QString& text)
{
    int i = 0;
    bool negative = false;
    // At most one sign, and a sign with no digits gives 0. The text is not trimmed here, so a
    // leading blank also gives 0.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long value = 0;
    int digits = 0;
    // Only ASCII digits are taken: QChar::isDigit also accepts the digits of other scripts.
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
        value = value * 10 + text[i++].digitValue();
        // Capped at 10^9, so a long run of digits still fits in int with its sign.
        if (value > 1000000000) value = 1000000000;
        ++digits;
    }
    if (digits == 0) return 0;
    return static_cast<int>(negative ? -value : value);
}

QString build_slot(Game& g, const QDateTime& now)
{
    QString head;
    for (int v :
         {g.GameType, g.MySeat, g.GameState, g.LastPlayer, g.CurrentPlayer, g.SavedNext1, g.SavedNext2,
          g.SavedNext3, g.FeePaid1, g.FeePaid2, g.FeePaid3, g.MoveFromX, g.MoveFromY, g.MoveToX, g.MoveToY})
        head += digit(v);
    g.BoardText = clean_board_text(g.BoardText);
    g.TurnBoardText = clean_board_text(g.TurnBoardText);
    // The cleaned board texts are stored back in g; read_slot expects 30 characters each, at
    // positions 16 and 46.
    head += g.BoardText + g.TurnBoardText;
    // Date at 76 and time at 86, 10 and 8 characters wide.
    head += now.date().toString(QStringLiteral("dd.MM.yyyy"));
    head += now.time().toString(QStringLiteral("HH:mm:ss"));
    head.remove(' ');

    QString slot = head;
    // Seats at 94–96. Each score then takes 6 characters and each name or address 30: score 1 at
    // 97, name 1 at 103, and so on up to the game code at 265.
    slot += digit(g.Seated1) + digit(g.Seated2) + digit(g.Seated3);
    slot += score_text(g.Score1) + right_aligned(g.PlayerName1, 30);
    slot += score_text(g.Score2) + right_aligned(g.PlayerName2, 30);
    slot += right_aligned(g.InviteAddress2, 30);
    slot += score_text(g.Score3) + right_aligned(g.PlayerName3, 30);
    slot += right_aligned(g.InviteAddress3, 30);
    slot += g.GameCode;
    // left only cuts. A shorter slot is padded to 273 by Save_Game.
    return slot.left(SlotLength);
}

void read_slot(const QString& slot, Game& g)
{
    // Position 1, the game type, is not read: GameType stays as the caller set it.
    g.MySeat = digit_at(slot, 2);
    g.GameState = digit_at(slot, 3);
    g.LastPlayer = digit_at(slot, 4);
    g.CurrentPlayer = digit_at(slot, 5);
    // The saved values also fill the live fields of the restored game.
    g.SavedNext1 = g.NextBalloons[1] = digit_at(slot, 6);
    g.SavedNext2 = g.NextBalloons[2] = digit_at(slot, 7);
    g.SavedNext3 = g.NextBalloons[3] = digit_at(slot, 8);
    g.FeePaid1 = digit_at(slot, 9);
    g.FeePaid2 = digit_at(slot, 10);
    g.FeePaid3 = digit_at(slot, 11);
    g.MoveFromX = g.SelX = digit_at(slot, 12);
    g.MoveFromY = g.SelY = digit_at(slot, 13);
    g.MoveToX = g.DestX = digit_at(slot, 14);
    g.MoveToY = g.DestY = digit_at(slot, 15);

    g.BoardText = field(slot, 16, 30);
    // The saved board fills both the board and the replay board.
    read_board_text(g.BoardText, g.Board);
    read_board_text(g.BoardText, g.ReplayBoard);
    g.TurnBoardText = field(slot, 46, 30);
    read_board_text(g.TurnBoardText, g.TurnBoard);

    g.SavedDate = field(slot, 76, 10);
    g.SavedTime = field(slot, 86, 8);
    g.Seated1 = digit_at(slot, 94);
    g.Seated2 = digit_at(slot, 95);
    g.Seated3 = digit_at(slot, 96);
    g.Score1 = score_field(slot, 97);
    g.PlayerName1 = field(slot, 103, 30).trimmed();
    g.Score2 = score_field(slot, 133);
    g.PlayerName2 = field(slot, 139, 30).trimmed();
    g.InviteAddress2 = field(slot, 169, 30).trimmed();
    g.Score3 = score_field(slot, 199);
    g.PlayerName3 = field(slot, 205, 30).trimmed();
    g.InviteAddress3 = field(slot, 235, 30).trimmed();
    g.GameCode = field(slot, 265, 8);
}

int slot_state(const QString& slot)
{
    return digit_at(slot, 3);
}

QString default_slot(int gameType, const QString& playerName)
{
    // The game-type digit, then fourteen fixed head digits; 60 zeros for the two board texts and
    // 18 blanks for the date and time.
    QString s = QString::number(gameType) + QStringLiteral("10010010010000");
    s += QString(60, '0');
    s += QString(18, ' ');
    // The seat digits, then seat 1's zero score and name; seats 2 and 3 get zero scores with blank
    // names and addresses, and the game code is zeros.
    s += QStringLiteral("100");
    s += QStringLiteral("000000") + left_aligned(playerName, 30);
    s += QStringLiteral("000000") + QString(60, ' ');
    s += QStringLiteral("000000") + QString(60, ' ');
    s += QStringLiteral("00000000");
    return s;
}

} // namespace trevonia
