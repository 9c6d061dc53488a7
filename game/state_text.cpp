#include "game/state_text.h"

#include "game/board.h"
#include "game/file_fields.h"

#include <QtMath>

namespace trevonia {

namespace {

// Slot positions are 1-based, as the layout gives them. The server reads every field of every upload,
// so the fields are looked at in place and copied only when kept.
int digit_at(QStringView text, int position)
{
    const int i = position - 1;
    if (i < 0 || i >= text.size()) return 0;
    const QChar c = text.at(i);
    return (c >= u'0' && c <= u'9') ? c.unicode() - u'0' : 0;
}

QString field(QStringView text, int position, int width)
{
    return text.mid(position - 1, width).toString().leftJustified(width, u' ');
}

QString trimmed_field(QStringView text, int position, int width)
{
    return text.mid(position - 1, width).trimmed().toString();
}

int score_field(QStringView text, int position)
{
    return leading_number(text.mid(position - 1, 6).trimmed());
}

// Every field as it stands, checked by nobody: the callers check first, or want what can be read.
Slot decode(QStringView text)
{
    Slot s;
    s.GameType = digit_at(text, 1);
    s.MySeat = digit_at(text, 2);
    s.GameState = digit_at(text, 3);
    s.LastPlayer = digit_at(text, 4);
    s.CurrentPlayer = digit_at(text, 5);
    s.SavedNext1 = digit_at(text, 6);
    s.SavedNext2 = digit_at(text, 7);
    s.SavedNext3 = digit_at(text, 8);
    s.FeePaid1 = digit_at(text, 9);
    s.FeePaid2 = digit_at(text, 10);
    s.FeePaid3 = digit_at(text, 11);
    s.MoveFromX = digit_at(text, 12);
    s.MoveFromY = digit_at(text, 13);
    s.MoveToX = digit_at(text, 14);
    s.MoveToY = digit_at(text, 15);
    s.BoardText = field(text, 16, CellCount);
    s.TurnBoardText = field(text, 46, CellCount);
    s.SavedDate = field(text, 76, 10);
    s.SavedTime = field(text, 86, 8);
    s.Seated1 = digit_at(text, 94);
    s.Seated2 = digit_at(text, 95);
    s.Seated3 = digit_at(text, 96);
    s.Score1 = score_field(text, 97);
    s.PlayerName1 = trimmed_field(text, 103, 30);
    s.Score2 = score_field(text, 133);
    s.PlayerName2 = trimmed_field(text, 139, 30);
    s.InviteAddress2 = trimmed_field(text, 169, 30);
    s.Score3 = score_field(text, 199);
    s.PlayerName3 = trimmed_field(text, 205, 30);
    s.InviteAddress3 = trimmed_field(text, 235, 30);
    s.GameCode = field(text, 265, 8);
    return s;
}

bool digit_in(QStringView text, int position, int lowest, int highest)
{
    const QChar c = text.at(position - 1);
    return c >= QChar(u'0' + lowest) && c <= QChar(u'0' + highest);
}

bool score_fits(QStringView text, int position)
{
    // Right-aligned: blanks, then the number; the writer keeps scores within -9999..99999.
    const QStringView width = text.mid(position - 1, 6);
    return number_field(width.trimmed(), -9999, 99999).has_value() && !width.endsWith(u' ');
}

// Positions 1 to 264, all but GameCode, for a game of the given type. `text` holds at least 264 characters.
bool fields_fit(QStringView text, int gameType)
{
    const int players = game_type(gameType).players;
    bool ok = is_game_type(gameType) && digit_in(text, 1, gameType, gameType);
    ok = ok && digit_in(text, 2, 0, 3);                    // MySeat
    ok = ok && QStringView(u"01278").contains(text.at(2)); // GameState
    ok = ok && digit_in(text, 4, 0, players);              // LastPlayer
    // A turn of a player who owns no colour could never be played or passed on.
    ok = ok && digit_in(text, 5, players > 1 ? 1 : 0, players); // CurrentPlayer
    for (int p = 6; p <= 8; ++p)
        ok = ok && digit_in(text, p, 0, 3); // next balloons
    for (int p = 9; p <= 11; ++p)
        ok = ok && digit_in(text, p, 0, 1); // fees paid
    // The last move: all 0 in a new player's slots, otherwise cells of the board.
    const bool noMove = text.mid(11, 4) == u"0000";
    ok = ok && (noMove || (digit_in(text, 12, 1, 6) && digit_in(text, 13, 1, 5) && digit_in(text, 14, 1, 6) &&
                           digit_in(text, 15, 1, 5)));
    for (int p = 16; p <= 75; ++p)
        ok = ok && digit_in(text, p, Empty, Green); // both boards
    const QStringView date = text.mid(75, 10), time = text.mid(85, 8);
    const bool neverSaved = date.trimmed().isEmpty() && time.trimmed().isEmpty();
    ok = ok && (neverSaved || (is_date_field(date) && is_time_field(time)));
    for (int p = 94; p <= 96; ++p)
        ok = ok && digit_in(text, p, 0, 1); // seats taken
    for (int p : {97, 133, 199})
        ok = ok && score_fits(text, p);
    for (int p : {103, 139, 169, 205, 235})
        ok = ok && is_plain_text(text.mid(p - 1, 30)); // names and invited addresses
    return ok;
}

QString digit(int value)
{
    // A field holds one character; anything wider would shift every later field.
    return QString::number(qBound(0, value, 9));
}

QString score_text(int score)
{
    return right_aligned(number_text(qBound(-9999, score, 99999)), 6);
}

QString clean_board_text(const QString& text)
{
    // The game writes a blank before every cell; a board read from a slot has none, and there a blank or
    // any other stray character is a cell of its own that reads 0: removing it would shift the cells after.
    BoardGrid b{};
    read_board_text(text.size() == CellCount ? text : QString(text).remove(u' '), b);
    return board_text(b).remove(u' ');
}

// Everything up to the end of GameCode.
QString slot_body(const Slot& s)
{
    QString text;
    for (int v :
         {s.GameType, s.MySeat, s.GameState, s.LastPlayer, s.CurrentPlayer, s.SavedNext1, s.SavedNext2,
          s.SavedNext3, s.FeePaid1, s.FeePaid2, s.FeePaid3, s.MoveFromX, s.MoveFromY, s.MoveToX, s.MoveToY})
        text += digit(v);
    text += left_aligned(s.BoardText, CellCount) + left_aligned(s.TurnBoardText, CellCount);
    text += left_aligned(s.SavedDate, 10) + left_aligned(s.SavedTime, 8);
    text += digit(s.Seated1) + digit(s.Seated2) + digit(s.Seated3);
    text += score_text(s.Score1) + right_aligned(s.PlayerName1, 30);
    text += score_text(s.Score2) + right_aligned(s.PlayerName2, 30);
    text += right_aligned(s.InviteAddress2, 30);
    text += score_text(s.Score3) + right_aligned(s.PlayerName3, 30);
    text += right_aligned(s.InviteAddress3, 30);
    text += s.GameCode;
    return text;
}

} // namespace

QString blanks(int width)
{
    // The widths of the board texts, the date, and the time or GameCode.
    static const QString kept[] = {QString(CellCount, u' '), QString(10, u' '), QString(8, u' ')};
    for (const QString& text : kept)
        if (text.size() == width) return text;
    return QString(width, u' ');
}

std::optional<Slot> parse_slot(const QString& text, int gameType)
{
    if (text.size() > SlotLength || !is_game_type(gameType)) return std::nullopt;
    const QString slot = text.leftJustified(SlotLength, u' ');
    if (slot.trimmed().isEmpty()) return Slot{};
    if (!fields_fit(slot, gameType)) return std::nullopt;
    const QString code = slot.mid(264, 8);
    if (!code.trimmed().isEmpty() && !is_code_field(code, 8)) return std::nullopt;
    // The filler, or the ninth character of the 12-character code of an invitation.
    const QChar last = slot.at(SlotLength - 1);
    if (last != u' ' && !is_code_field(QString(last), 1)) return std::nullopt;
    Slot s = decode(slot);
    if (last != u' ') s.GameCode += last;
    return s;
}

std::optional<Slot> parse_state_text(const QString& text)
{
    const bool invitation = text.size() == StateMaxLength;
    if (!invitation && (text.size() < StateMinLength || text.size() > StateMinLength + 4))
        return std::nullopt;
    const int type = digit_at(text, 1);
    if (!game_type(type).network || !fields_fit(text, type)) return std::nullopt;
    const int codeLength = invitation ? InvitationCodeLength : 8;
    const QString code = text.mid(264, codeLength);
    const QString key = text.mid(264 + codeLength);
    if (!is_code_field(code, codeLength) || !is_code_field(key, int(key.size()))) return std::nullopt;
    // Both forms give the same key at positions 273 to 276.
    if (invitation && code.mid(8) != key) return std::nullopt;
    Slot s = decode(text);
    s.GameCode = code;
    s.ChatKey = key;
    return s;
}

QString build_slot(const Slot& slot)
{
    return slot_body(slot).left(SlotLength);
}

QString build_state_text(const Slot& slot)
{
    return slot_body(slot) + slot.ChatKey;
}

Slot slot_of(Game& g, const QDateTime& now)
{
    g.BoardText = clean_board_text(g.BoardText);
    g.TurnBoardText = clean_board_text(g.TurnBoardText);
    Slot s;
    s.GameType = g.GameType;
    s.MySeat = g.MySeat;
    s.GameState = g.GameState;
    s.LastPlayer = g.LastPlayer;
    s.CurrentPlayer = g.CurrentPlayer;
    s.SavedNext1 = g.SavedNext1;
    s.SavedNext2 = g.SavedNext2;
    s.SavedNext3 = g.SavedNext3;
    s.FeePaid1 = g.FeePaid1;
    s.FeePaid2 = g.FeePaid2;
    s.FeePaid3 = g.FeePaid3;
    s.MoveFromX = g.MoveFromX;
    s.MoveFromY = g.MoveFromY;
    s.MoveToX = g.MoveToX;
    s.MoveToY = g.MoveToY;
    s.BoardText = g.BoardText;
    s.TurnBoardText = g.TurnBoardText;
    s.SavedDate = now.date().toString(QStringLiteral("dd.MM.yyyy"));
    s.SavedTime = now.time().toString(QStringLiteral("HH:mm:ss"));
    s.Seated1 = g.Seated1;
    s.Seated2 = g.Seated2;
    s.Seated3 = g.Seated3;
    s.Score1 = g.Score1;
    s.Score2 = g.Score2;
    s.Score3 = g.Score3;
    s.PlayerName1 = g.PlayerName1;
    s.PlayerName2 = g.PlayerName2;
    s.PlayerName3 = g.PlayerName3;
    s.InviteAddress2 = g.InviteAddress2;
    s.InviteAddress3 = g.InviteAddress3;
    s.GameCode = g.GameCode;
    s.ChatKey = g.ChatKey;
    return s;
}

void restore_slot(const Slot& s, Game& g)
{
    g.MySeat = s.MySeat;
    g.GameState = s.GameState;
    g.LastPlayer = s.LastPlayer;
    g.CurrentPlayer = s.CurrentPlayer;
    g.SavedNext1 = g.NextBalloons[1] = s.SavedNext1;
    g.SavedNext2 = g.NextBalloons[2] = s.SavedNext2;
    g.SavedNext3 = g.NextBalloons[3] = s.SavedNext3;
    g.FeePaid1 = s.FeePaid1;
    g.FeePaid2 = s.FeePaid2;
    g.FeePaid3 = s.FeePaid3;
    g.MoveFromX = g.SelX = s.MoveFromX;
    g.MoveFromY = g.SelY = s.MoveFromY;
    g.MoveToX = g.DestX = s.MoveToX;
    g.MoveToY = g.DestY = s.MoveToY;
    g.BoardText = s.BoardText;
    read_board_text(g.BoardText, g.Board);
    read_board_text(g.BoardText, g.ReplayBoard);
    g.TurnBoardText = s.TurnBoardText;
    read_board_text(g.TurnBoardText, g.TurnBoard);
    g.SavedDate = s.SavedDate;
    g.SavedTime = s.SavedTime;
    g.Seated1 = s.Seated1;
    g.Seated2 = s.Seated2;
    g.Seated3 = s.Seated3;
    g.Score1 = s.Score1;
    g.PlayerName1 = s.PlayerName1;
    g.Score2 = s.Score2;
    g.PlayerName2 = s.PlayerName2;
    g.InviteAddress2 = s.InviteAddress2;
    g.Score3 = s.Score3;
    g.PlayerName3 = s.PlayerName3;
    g.InviteAddress3 = s.InviteAddress3;
    g.GameCode = s.GameCode.left(8);
}

QString build_slot(Game& g, const QDateTime& now)
{
    return build_slot(slot_of(g, now));
}

void read_slot(const QString& text, Game& g)
{
    restore_slot(decode(text), g);
}

int slot_state(const QString& text)
{
    return digit_at(text, 3);
}

std::array<bool, 10> continuable_types(const Game& g)
{
    std::array<bool, 10> result{};
    for (int k = FirstGameType; k <= LastGameType; ++k)
        result[k] = slot_state(g.SaveSlots[k]) != 0;
    return result;
}

QString default_slot(int gameType, const QString& playerName)
{
    QString s = QString::number(gameType) + QStringLiteral("10010010010000");
    s += QString(60, u'0');
    s += QString(18, u' ');
    s += QStringLiteral("100");
    s += QStringLiteral("000000") + left_aligned(playerName, 30);
    s += QStringLiteral("000000") + QString(60, u' ');
    s += QStringLiteral("000000") + QString(60, u' ');
    s += QStringLiteral("00000000");
    return s;
}

} // namespace trevonia
