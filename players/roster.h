#pragma once
// The players file: five records of 56 bytes (name, code, registration date and time), newest first.
#include "game/clock.h"
#include "players/record_file.h"

#include <QStringList>
#include <array>
#include <functional>

namespace trevonia {

constexpr int RosterSize = 5;
constexpr int RosterRecordLength = 56;

struct Roster {
    // Index 1..5; trimmed texts.
    std::array<QString, 6> RosterNames{}, RosterCodes{}, RosterDates{}, RosterTimes{};
    // The file is there but could not be read whole: its damaged records read as free ones, and the
    // file is never written over.
    bool damaged = false;

    // The used records: those before the first whose date does not start with a number above 0.
    int used_count() const;
};

// Every record is either free (all blanks) or a player with a name, a code of 0-9 and A-Z, a real date and
// a real time; free records come last.
Roster parse_roster(const QString& text);
QString format_roster(const Roster& roster);

Roster read_roster(const QString& programFolder);
// The one way the players file changes. Under the file's lock it is read afresh and, unless it is damaged
// or cannot be read, handed to `edit`; when `edit` returns true the file is written with what `edit` made
// of it, and then `afterWrite` runs, still under the lock. False, with the reason in `error` when there is
// one, when nothing was written or `afterWrite` failed.
bool change_roster(const QString& programFolder, const std::function<bool(Roster&)>& edit,
                   QString* error = nullptr, const std::function<bool()>& afterWrite = {});
// Writes the whole list; refused, with the reason, when the file on disk is damaged or cannot be read.
bool write_roster(const QString& programFolder, const Roster& roster, QString* error = nullptr);
// What the player is told about a damaged players file.
FileWarning damaged_players_file(const QString& programFolder);

// Start-up check: creates a missing file with five free records and reads it. A file whose stamp does
// not match its last write is kept as it is: a changed clock or a minute boundary must never cost a
// player their saved games. A damaged file is kept as it is too, and read as far as it can be.
bool check_roster(const QString& programFolder, Roster& roster, QString* error = nullptr);

// True when record 1's date and hh:mm match the file's last-modified time.
bool roster_stamp_matches(const Roster& roster, const QDateTime& lastModified);

} // namespace trevonia
