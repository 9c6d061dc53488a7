#pragma once
// The 273-character slot: one game of one type, as saved in the player's file and sent to the server.
#include "game/game.h"

#include <QDateTime>

namespace trevonia {

constexpr int SlotLength = 273;

// Builds the slot text of the current state. The board texts lose their blanks and are stored back.
QString build_slot(Game& g, const QDateTime& now);
// Restores every slot field into the state; characters that cannot be read give 0 or blank.
void read_slot(const QString& slot, Game& g);
// The state digit at position 3 (0 when it is not a digit).
int slot_state(const QString& slot);

// A slot as read from a file: all blank holds no game; anything else must fit the layout field by field,
// or it is damaged and holds no game either.
enum class SlotCheck { Blank, Game, Damaged };
SlotCheck check_slot(const QString& slot, int gameType);
// The slot of game type k for a newly registered player.
QString default_slot(int gameType, const QString& playerName);

// Text helpers of the slot and the other fixed-record files.
QString right_aligned(const QString& text, int width);
QString left_aligned(const QString& text, int width);
// A number with a blank in front (a minus sign in its place when negative).
QString number_text(int value);
// The leading decimal number of a trimmed text, 0 when there is none.
int leading_number(const QString& text);

} // namespace trevonia
