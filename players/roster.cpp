/*
 * Turns the players file into a Roster and back, and all writes to the file go through
 * change_roster. read_roster passes the file text to parse_roster, which splits it into five
 * 56-character records and marks the Roster damaged on any record it cannot accept. change_roster
 * rereads the file under its lock, refuses a damaged roster, lets the caller edit it and writes
 * format_roster's output. write_roster and check_roster are both built on change_roster, so every
 * write passes the same damage check.
 */
#include "players/roster.h"

#include "game/data_paths.h"
#include "game/file_fields.h"
#include "game/state_text.h"
#include "players/file_lock.h"

namespace trevonia {

int Roster::used_count() const
{
    int n = 0;
    // Records are 1-based, hence n + 1. A date field beginning with digits reads as that number
    // and a blank one as 0, so the count stops at the first free record.
    while (n < RosterSize && leading_number(RosterDates[n + 1]) > 0)
        ++n;
    return n;
}

namespace {

bool is_player_record(const QString& rec)
{
    // Name at 0 (30 wide), code at 30 (8), date at 38 (10), time at 48 (8): 56 characters in all.
    const QString name = rec.mid(0, 30);
    return !name.trimmed().isEmpty() && is_plain_text(name) && is_code_field(rec.mid(30, 8), 8) &&
           is_date_field(rec.mid(38, 10)) && is_time_field(rec.mid(48, 8));
}

} // namespace

Roster parse_roster(const QString& text)
{
    Roster r;
    // An empty file has no players yet; any other length is no players file.
    if (!text.isEmpty() && text.size() != RosterSize * RosterRecordLength) {
        r.damaged = true;
        return r;
    }
    bool freeSeen = false;
    for (int n = 1; n <= RosterSize; ++n) {
        // The padding matters for empty text: every mid is then empty and pads out to a free
        // record.
        const QString rec =
            text.mid((n - 1) * RosterRecordLength, RosterRecordLength).leftJustified(RosterRecordLength);
        if (rec.trimmed().isEmpty()) {
            freeSeen = true;
            continue;
        }
        // A player after a free record breaks the free-last rule. The record is skipped and stays
        // blank, so it reads as free, while damaged blocks every later write.
        if (freeSeen || !is_player_record(rec)) {
            r.damaged = true;
            continue;
        }
        r.RosterNames[n] = rec.mid(0, 30).trimmed();
        r.RosterCodes[n] = rec.mid(30, 8);
        r.RosterDates[n] = rec.mid(38, 10);
        r.RosterTimes[n] = rec.mid(48, 8);
    }
    return r;
}

QString format_roster(const Roster& r)
{
    QString text;
    // left_aligned cuts or pads each field, so every record is exactly 56 characters and the whole
    // text 280, the one non-empty length parse_roster accepts.
    for (int n = 1; n <= RosterSize; ++n)
        text += left_aligned(r.RosterNames[n], 30) + left_aligned(r.RosterCodes[n], 8) +
                left_aligned(r.RosterDates[n], 10) + left_aligned(r.RosterTimes[n], 8);
    return text;
}

Roster read_roster(const QString& programFolder)
{
    const RecordFileText file = read_record_file(players_file(programFolder));
    // A missing file is parsed too, not marked damaged; only an unreadable one gives a blank
    // damaged roster.
    if (file.state != FileState::Unreadable) return parse_roster(file.text);
    Roster r;
    r.damaged = true;
    return r;
}

bool change_roster(const QString& programFolder, const std::function<bool(Roster&)>& edit, QString* error,
                   const std::function<bool()>& afterWrite)
{
    const QString path = players_file(programFolder);
    return with_file_lock(
        path,
        [&] {
            // Read inside the lock, so the edit starts from whatever another window may have just
            // written.
            Roster r = read_roster(programFolder);
            if (r.damaged) {
                if (error) *error = kept_file_error(path);
                return false;
            }
            if (!edit(r) || !write_record_file(path, format_roster(r), error)) return false;
            // afterWrite runs only once the write has succeeded, and while the lock is still held.
            return !afterWrite || afterWrite();
        },
        error);
}

bool write_roster(const QString& programFolder, const Roster& roster, QString* error)
{
    return change_roster(
        programFolder,
        [&](Roster& r) {
            r = roster;
            return true;
        },
        error);
}

FileWarning damaged_players_file(const QString& programFolder)
{
    return {QStringLiteral("Файл гравців %1 пошкоджено!").arg(shown_path(players_file(programFolder))),
            QStringLiteral("Гра не змінюватиме його, доки його не виправлять або не видалять.")};
}

bool check_roster(const QString& programFolder, Roster& roster, QString* error)
{
    const QString path = players_file(programFolder);
    // Looked at under the lock: another window may be creating the file and registering into it right now.
    QString why;
    change_roster(
        programFolder, [&](Roster&) { return read_record_file(path).state == FileState::Missing; }, &why);
    // Looked at again outside the lock: a file still missing means creating it failed, and why
    // holds the reason.
    if (read_record_file(path).state == FileState::Missing) {
        if (error) *error = why;
        return false;
    }
    roster = read_roster(programFolder);
    return true;
}

bool roster_stamp_matches(const Roster& roster, const QDateTime& lastModified)
{
    // Only hours and minutes are compared; the seconds of the stored time are left out.
    return roster.RosterDates[1] == lastModified.date().toString(QStringLiteral("dd.MM.yyyy")) &&
           roster.RosterTimes[1].left(5) == lastModified.time().toString(QStringLiteral("HH:mm"));
}

} // namespace trevonia
