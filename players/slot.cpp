#include "players/slot.h"

#include "game/board.h"
#include "players/file_fields.h"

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
    QString digits = text;
    digits.remove(' ');
    bool ok = digits.size() == CellCount;
    for (QChar c : digits)
        ok = ok && c >= u'0' && c <= u'3';
    if (ok) return digits;
    BoardGrid b{};
    read_board_text(digits, b);
    return board_text(b).remove(' ');
}

int digit_at(const QString& slot, int position)
{
    const int i = position - 1;
    if (i < 0 || i >= slot.size()) return 0;
    const QChar c = slot.at(i);
    return (c >= '0' && c <= '9') ? c.digitValue() : 0;
}

QString field(const QString& slot, int position, int width)
{
    return slot.mid(position - 1, width).leftJustified(width, ' ');
}

int score_field(const QString& slot, int position)
{
    return leading_number(field(slot, position, 6).trimmed());
}

bool digit_in(const QString& slot, int position, int lowest, int highest)
{
    const QChar c = slot.at(position - 1);
    return c >= QChar(u'0' + lowest) && c <= QChar(u'0' + highest);
}

bool score_fits(const QString& slot, int position)
{
    // Right-aligned: blanks, then the number; the writer keeps scores within -9999..99999.
    return number_field(slot.mid(position - 1, 6).trimmed(), -9999, 99999).has_value() &&
           !slot.mid(position - 1, 6).endsWith(u' ');
}

QString score_text(int score)
{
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
    return value < 0 ? QString::number(value) : QStringLiteral(" %1").arg(value);
}

int leading_number(const QString& text)
{
    int i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long value = 0;
    int digits = 0;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
        value = value * 10 + text[i++].digitValue();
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
    head += g.BoardText + g.TurnBoardText;
    head += now.date().toString(QStringLiteral("dd.MM.yyyy"));
    head += now.time().toString(QStringLiteral("HH:mm:ss"));
    head.remove(' ');

    QString slot = head;
    slot += digit(g.Seated1) + digit(g.Seated2) + digit(g.Seated3);
    slot += score_text(g.Score1) + right_aligned(g.PlayerName1, 30);
    slot += score_text(g.Score2) + right_aligned(g.PlayerName2, 30);
    slot += right_aligned(g.InviteAddress2, 30);
    slot += score_text(g.Score3) + right_aligned(g.PlayerName3, 30);
    slot += right_aligned(g.InviteAddress3, 30);
    slot += g.GameCode;
    return slot.left(SlotLength);
}

void read_slot(const QString& slot, Game& g)
{
    g.MySeat = digit_at(slot, 2);
    g.GameState = digit_at(slot, 3);
    g.LastPlayer = digit_at(slot, 4);
    g.CurrentPlayer = digit_at(slot, 5);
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

SlotCheck check_slot(const QString& text, int gameType)
{
    if (text.size() > SlotLength || gameType < 1 || gameType > 9) return SlotCheck::Damaged;
    const QString slot = text.leftJustified(SlotLength, u' ');
    if (slot.trimmed().isEmpty()) return SlotCheck::Blank;

    const int players = players_of(gameType);
    bool ok = digit_in(slot, 1, gameType, gameType);
    ok = ok && digit_in(slot, 2, 0, 3);                      // MySeat
    ok = ok && QStringLiteral("01278").contains(slot.at(2)); // GameState
    ok = ok && digit_in(slot, 4, 0, players);                // LastPlayer
    // A turn of a player who owns no colour could never be played or passed on.
    ok = ok && digit_in(slot, 5, players > 1 ? 1 : 0, players); // CurrentPlayer
    for (int p = 6; p <= 8; ++p)
        ok = ok && digit_in(slot, p, 0, 3); // next balloons
    for (int p = 9; p <= 11; ++p)
        ok = ok && digit_in(slot, p, 0, 1); // fees paid
    // The last move: all 0 in a new player's slots, otherwise cells of the board.
    const bool noMove = slot.mid(11, 4) == QStringLiteral("0000");
    ok = ok && (noMove || (digit_in(slot, 12, 1, 6) && digit_in(slot, 13, 1, 5) && digit_in(slot, 14, 1, 6) &&
                           digit_in(slot, 15, 1, 5)));
    for (int p = 16; p <= 75; ++p)
        ok = ok && digit_in(slot, p, Empty, Green); // both boards
    const QString date = slot.mid(75, 10), time = slot.mid(85, 8);
    const bool neverSaved = date.trimmed().isEmpty() && time.trimmed().isEmpty();
    ok = ok && (neverSaved || (is_date_field(date) && is_time_field(time)));
    for (int p = 94; p <= 96; ++p)
        ok = ok && digit_in(slot, p, 0, 1); // seats taken
    for (int p : {97, 133, 199})
        ok = ok && score_fits(slot, p);
    for (int p : {103, 139, 169, 205, 235})
        ok = ok && is_plain_text(slot.mid(p - 1, 30)); // names and invited addresses
    const QString code = slot.mid(264, 8);
    ok = ok && (code.trimmed().isEmpty() || is_code_field(code, 8));
    // The filler, or the ninth character of the 12-character code of an invitation.
    ok = ok && (slot.at(272) == u' ' || is_code_field(slot.mid(272, 1), 1));
    return ok ? SlotCheck::Game : SlotCheck::Damaged;
}

QString default_slot(int gameType, const QString& playerName)
{
    QString s = QString::number(gameType) + QStringLiteral("10010010010000");
    s += QString(60, '0');
    s += QString(18, ' ');
    s += QStringLiteral("100");
    s += QStringLiteral("000000") + left_aligned(playerName, 30);
    s += QStringLiteral("000000") + QString(60, ' ');
    s += QStringLiteral("000000") + QString(60, ' ');
    s += QStringLiteral("00000000");
    return s;
}

} // namespace trevonia
