#pragma once
// The players file: five records of 56 bytes (name, code, registration date and time), newest first.
#include "game/clock.h"

#include <QStringList>
#include <array>

namespace trevonia {

constexpr int RosterSize = 5;
constexpr int RosterRecordLength = 56;

struct Roster {
    // Index 1..5; trimmed texts.
    std::array<QString, 6> RosterNames{}, RosterCodes{}, RosterDates{}, RosterTimes{};

    // The used records: those before the first whose date does not start with a number above 0.
    int used_count() const;
};

Roster parse_roster(const QString& text);
QString format_roster(const Roster& roster);

Roster read_roster(const QString& programFolder);
bool write_roster(const QString& programFolder, const Roster& roster, QString* error = nullptr);

// Start-up check: creates a missing file with five free records and reads it. A file whose stamp does
// not match its last write is kept as it is: a changed clock or a minute boundary must never cost a
// player their saved games.
bool check_roster(const QString& programFolder, Roster& roster, QString* error = nullptr);

// True when record 1's date and hh:mm match the file's last-modified time.
bool roster_stamp_matches(const Roster& roster, const QDateTime& lastModified);

} // namespace trevonia
