#pragma once
// The game's state as text: the 273-character slot saved in the player's file, and the same slot with
// ChatKey after it as sent to and kept by the game server. One value, parsed once and built once.
#include "game/game.h"

#include <QDateTime>
#include <optional>

namespace trevonia {

constexpr int SlotLength = 273;
// A state text is the slot up to its GameCode, then ChatKey (up to 4 characters) ...
constexpr int StateMinLength = 272;
// ... or, in the first upload of an invitation, a 12-character GameCode (PlayerCode + ChatKey) and ChatKey.
constexpr int StateMaxLength = 280;
constexpr int InvitationCodeLength = 12;

// `width` blanks, shared: the server makes a Slot for every upload, and copies of one text cost nothing.
QString blanks(int width);

// Every field of a slot under the names of the game state.
struct Slot {
    int GameType = 0;
    int MySeat = 0;
    int GameState = 0;
    int LastPlayer = 0;
    int CurrentPlayer = 0;
    int SavedNext1 = 0, SavedNext2 = 0, SavedNext3 = 0;
    int FeePaid1 = 0, FeePaid2 = 0, FeePaid3 = 0;
    int MoveFromX = 0, MoveFromY = 0, MoveToX = 0, MoveToY = 0;
    // 30 digits each; blanks in a slot that holds no game.
    QString BoardText = blanks(CellCount);
    QString TurnBoardText = blanks(CellCount);
    // dd.mm.yyyy and hh:mm:ss; blanks when never saved.
    QString SavedDate = blanks(10);
    QString SavedTime = blanks(8);
    int Seated1 = 0, Seated2 = 0, Seated3 = 0;
    int Score1 = 0, Score2 = 0, Score3 = 0;
    // Trimmed.
    QString PlayerName1, PlayerName2, PlayerName3;
    QString InviteAddress2, InviteAddress3;
    // As written from position 265: 8 characters, or the 12 of an invitation's first upload (a saved slot
    // keeps 9 of those, being cut at 273). Readers of the game take the first 8, untrimmed.
    QString GameCode = blanks(8);
    // Only in the state text.
    QString ChatKey;

    bool operator==(const Slot&) const = default;
    // The code of an invitation's first upload: PlayerCode followed by ChatKey.
    bool is_invitation() const { return GameCode.size() == InvitationCodeLength; }
};

// A slot read from the player's file (up to 273 characters) for game type `gameType`. An all-blank text
// gives the blank Slot{} (no game); a text that does not fit the layout field by field gives nothing.
std::optional<Slot> parse_slot(const QString& text, int gameType);
// A state text from or for the server: one of the network types, a real GameCode, every field checked.
std::optional<Slot> parse_state_text(const QString& text);
// The slot text: 272 characters for an 8-character GameCode, never more than 273.
QString build_slot(const Slot& slot);
// The state text: the slot, uncut, with ChatKey after GameCode.
QString build_state_text(const Slot& slot);

// The current state as a slot saved now. The board texts lose their blanks and are stored back.
Slot slot_of(Game& g, const QDateTime& now);
// Restores every slot field into the state, with the copies the game keeps (NextBalloons, SelX ..., the
// boards); GameCode takes its first 8 characters.
void restore_slot(const Slot& slot, Game& g);

// The slot text of the current state (slot_of, then build_slot).
QString build_slot(Game& g, const QDateTime& now);
// Restores a slot text that need not be whole; characters that cannot be read give 0 or blank.
void read_slot(const QString& text, Game& g);
// The state digit at position 3 (0 when it is not a digit).
int slot_state(const QString& text);
// Which game types have a game to continue (index 1..9).
std::array<bool, 10> continuable_types(const Game& g);

// The slot of game type k for a newly registered player.
QString default_slot(int gameType, const QString& playerName);

} // namespace trevonia
