#pragma once
// A chat line as the game sends it with "add_msg.php": type digit, seat digit (4 = the game itself),
// GameCode, the first 3 characters of ChatKey, sender, "*1*", text, "*2*".
#include <QString>
#include <optional>

namespace trevonia {

struct ChatLine {
    int gameType = 0;
    int seat = 0;
    QString gameCode; // 8 characters
    QString chatKey;  // the 3 characters that name the chat page
    QString sender;
    QString text;
};

// The seat digit of lines the game writes by itself (the greeting of a new game).
constexpr int ChatSeatGame = 4;

QString build_chat_line(const ChatLine& line);
// Empty when the digits, the codes or the markers are missing. Codes are not checked here.
std::optional<ChatLine> parse_chat_line(const QString& message);
// File name of the game's chat page within its folder: GameCode + 3 key characters + ".html".
QString chat_page_name(const QString& gameCode, const QString& chatKey);

} // namespace trevonia
