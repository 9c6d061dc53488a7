// The players file: any text reads as five records, and writing a sound list back gives a file that
// reads the same.
#include "players/roster.h"
#include "fuzz/fuzz_check.h"

using namespace trevonia;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Roster roster = parse_roster(fuzz::text_of(data, size));
    FUZZ_CHECK(roster.used_count() >= 0 && roster.used_count() <= RosterSize);
    const QString file = format_roster(roster);
    FUZZ_CHECK(file.size() == RosterSize * RosterRecordLength);
    // A damaged file is never written back, so only a sound one must survive the round.
    const Roster again = parse_roster(file);
    FUZZ_CHECK(roster.damaged ||
               again.RosterNames == roster.RosterNames && again.RosterCodes == roster.RosterCodes &&
                   again.RosterDates == roster.RosterDates && again.RosterTimes == roster.RosterTimes);
    roster_stamp_matches(roster, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    return 0;
}
