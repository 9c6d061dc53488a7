#include "players/roster.h"

#include "players/data_paths.h"
#include "players/record_file.h"
#include "players/slot.h"

#include <QFileInfo>

namespace trevonia {

int Roster::used_count() const
{
    int n = 0;
    while (n < RosterSize && leading_number(RosterDates[n + 1]) > 0)
        ++n;
    return n;
}

Roster parse_roster(const QString& text)
{
    Roster r;
    for (int n = 1; n <= RosterSize; ++n) {
        const QString rec =
            text.mid((n - 1) * RosterRecordLength, RosterRecordLength).leftJustified(RosterRecordLength);
        r.RosterNames[n] = rec.mid(0, 30).trimmed();
        r.RosterCodes[n] = rec.mid(30, 8).trimmed();
        r.RosterDates[n] = rec.mid(38, 10).trimmed();
        r.RosterTimes[n] = rec.mid(48, 8).trimmed();
    }
    return r;
}

QString format_roster(const Roster& r)
{
    QString text;
    for (int n = 1; n <= RosterSize; ++n)
        text += left_aligned(r.RosterNames[n], 30) + left_aligned(r.RosterCodes[n], 8) +
                left_aligned(r.RosterDates[n], 10) + left_aligned(r.RosterTimes[n], 8);
    return text;
}

Roster read_roster(const QString& programFolder)
{
    return parse_roster(read_record_file(players_file(programFolder)));
}

bool write_roster(const QString& programFolder, const Roster& roster, QString* error)
{
    return write_record_file(players_file(programFolder), format_roster(roster), error);
}

bool check_roster(const QString& programFolder, Roster& roster, QString* error)
{
    if (!QFileInfo::exists(players_file(programFolder)) && !write_roster(programFolder, Roster{}, error))
        return false;
    roster = read_roster(programFolder);
    return true;
}

bool roster_stamp_matches(const Roster& roster, const QDateTime& lastModified)
{
    return roster.RosterDates[1] == lastModified.date().toString(QStringLiteral("dd.MM.yyyy")) &&
           roster.RosterTimes[1].left(5) == lastModified.time().toString(QStringLiteral("HH:mm"));
}

} // namespace trevonia
