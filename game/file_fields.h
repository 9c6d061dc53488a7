#pragma once
// Fixed-width fields of the game's files and server texts: how they are written, and the checks of the
// fields read back. Anything may have happened to a file between two runs, so every field is checked
// before the game believes it.
#include <QString>
#include <QStringView>
#include <optional>

namespace trevonia {

// Text as a player types it: no control characters. Every windows-1251 byte decodes to something,
// but control bytes (and the one unassigned byte, 0x98) never come from the game.
bool is_plain_text(QStringView text);
// Exactly `length` characters, each 0-9 or A-Z: player codes and game codes.
bool is_code_field(QStringView text, int length);
// A real date as dd.mm.yyyy.
bool is_date_field(QStringView text);
// A real 24-hour time as hh:mm:ss.
bool is_time_field(QStringView text);
// The whole text is one decimal number, a minus sign in front when negative, between the bounds.
std::optional<int> number_field(QStringView text, int lowest, int highest);

// Cut to the width and padded with spaces.
QString right_aligned(const QString& text, int width);
QString left_aligned(const QString& text, int width);
// A number with a blank in front (a minus sign in its place when negative).
QString number_text(int value);
// The leading decimal number of a trimmed text, 0 when there is none.
int leading_number(QStringView text);

} // namespace trevonia
