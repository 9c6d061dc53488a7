/*
 * Writes and reads the chat lines of a network game. Each line has a 13-character head (a type
 * digit, a seat digit, the 8-character game code and 3 key characters), then the sender, "*1*",
 * the text and "*2*". chat_page_name builds the page file name from the same code and key.
 */
#include "net/chat_line.h"

namespace trevonia {

namespace {
const QString Marker1 = QStringLiteral("*1*");
const QString Marker2 = QStringLiteral("*2*");
constexpr int HeadLength = 13; // two digits, 8 code characters, 3 key characters

int digit(QChar c)
{
    return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : -1;
}
} // namespace

QString build_chat_line(const ChatLine& line)
{
    return QString::number(line.gameType) + QString::number(line.seat) + line.gameCode +
           line.chatKey.left(3) + line.sender + Marker1 + line.text + Marker2;
}

std::optional<ChatLine> parse_chat_line(const QString& message)
{
    // The shortest line is the head plus both markers, with an empty sender and text: 13 + 3 + 3 =
    // 19 characters.
    if (message.size() < HeadLength + Marker1.size() + Marker2.size()) return std::nullopt;
    ChatLine line;
    line.gameType = digit(message.at(0));
    line.seat = digit(message.at(1));
    if (line.gameType < 0 || line.seat < 0) return std::nullopt;
    line.gameCode = message.mid(2, 8);
    line.chatKey = message.mid(10, 3);
    // The search starts at the end of the head, and the first "*1*" found there closes the sender,
    // so a sender cannot hold it but the text can.
    const qsizetype marker1 = message.indexOf(Marker1, HeadLength);
    // The line ends with the second marker, so a text may itself contain "*2*".
    if (marker1 < 0 || !message.endsWith(Marker2) ||
        message.size() - Marker2.size() < marker1 + Marker1.size())
        return std::nullopt;
    line.sender = message.mid(HeadLength, marker1 - HeadLength);
    const qsizetype textStart = marker1 + Marker1.size();
    line.text = message.mid(textStart, message.size() - Marker2.size() - textStart);
    return line;
}

QString chat_page_name(const QString& gameCode, const QString& chatKey)
{
    return gameCode + chatKey.left(3) + QStringLiteral(".html");
}

} // namespace trevonia
