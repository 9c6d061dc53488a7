#pragma once
// The few fields of an uploaded state text that the server acts on. Positions are those of the slot;
// every accessor copes with a short or damaged text.
#include <QString>
#include <optional>

namespace trevonia {

// Shortest state text the server takes: everything up to the end of GameCode.
constexpr int StateMinLength = 272;
// GameCode (12 characters during an invitation) and ChatKey after it never reach beyond this.
constexpr int StateMaxLength = 280;

// Game type digit at position 1, -1 when it is not a digit.
int state_game_type(const QString& state);
// GameState digit at position 3, -1 when it is not a digit.
int state_game_state(const QString& state);
// Score of player 1 (positions 97-102), empty when the field holds no number.
std::optional<int> state_score1(const QString& state);
// Name of player 1 (positions 103-132), trimmed.
QString state_name1(const QString& state);
// Invited friends' addresses (positions 169-198 and 235-264), trimmed.
QString state_invite_address2(const QString& state);
QString state_invite_address3(const QString& state);
// GameCode (positions 265-272), untrimmed.
QString state_game_code(const QString& state);
// The 4 characters at positions 273-276: ChatKey, whichever form the code has.
QString state_chat_key(const QString& state);
// The first state of an invitation carries GameCode followed by ChatKey twice (code of 12 characters).
bool state_is_invitation(const QString& state);

// Server folder of a network game type ("internet/one/" ... "vembo/three/"), empty for types 1-3.
QString server_folder(int gameType);
// Number of players of a game type (1, 2 or 3).
int players_of_type(int gameType);

} // namespace trevonia
