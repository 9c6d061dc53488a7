#include "players/registration.h"

#include "game/data_paths.h"
#include "players/code_char.h"
#include "players/saved_games.h"
#include "players/text1251.h"

#include <QFile>

namespace trevonia {

namespace {

void remove_saved_games(const QString& programFolder, const QString& code)
{
    // A free record has no code, and ".cfg" alone is nobody's file.
    if (code.isEmpty()) return;
    QFile::remove(saved_games_file(programFolder, code));
}

void copy_record(Roster& r, int to, int from)
{
    r.RosterNames[to] = r.RosterNames[from];
    r.RosterCodes[to] = r.RosterCodes[from];
    r.RosterDates[to] = r.RosterDates[from];
    r.RosterTimes[to] = r.RosterTimes[from];
}

} // namespace

QString cut_name(const QString& typed)
{
    QString name = typed.trimmed();
    // The modifier-letter apostrophe of Ukrainian keyboards has no windows-1251 byte; the typographic
    // one looks the same and has.
    name.replace(QChar(0x02BC), QChar(0x2019));
    // The files drop trailing spaces, so a name cut just after a space would come back shorter.
    return name.left(PlayerNameLength).trimmed();
}

NameCheck check_name(const QString& typed)
{
    const QString name = cut_name(typed);
    if (name.isEmpty()) return NameCheck::Blank;
    if (!fits1251(name)) return NameCheck::NotIn1251;
    return NameCheck::Ok;
}

QString name_not_in1251_line1()
{
    return QStringLiteral("В імені є знаки, яких гра не може зберегти!");
}

QString name_not_in1251_line2()
{
    return QStringLiteral("Введіть ім'я українськими чи латинськими літерами та цифрами.");
}

QString roster_entry_text(const Roster& r, int n)
{
    return r.RosterNames[n] + QStringLiteral(" (") + r.RosterDates[n] + ',' + r.RosterTimes[n].left(5) + ')';
}

QStringList roster_entries(const Roster& r)
{
    QStringList entries;
    for (int n = 1; n <= r.used_count(); ++n)
        entries << roster_entry_text(r, n);
    return entries;
}

QString new_player_code(RandomSource& random)
{
    QString code;
    for (int i = 0; i < 8; ++i)
        code += Random_Code_Char(random);
    return code;
}

bool register_player(SavedGames& store, const Clock& clock, RandomSource& random, const QString& typedName,
                     PlayerEntry& player, QString* error)
{
    const QString folder = store.data_root();
    const QDateTime now = clock.now();
    player.Name = cut_name(typedName);
    player.Code = new_player_code(random);
    player.Date = now.toString(QStringLiteral("dd.MM.yyyy"));
    player.Time = now.toString(QStringLiteral("HH:mm:ss"));

    Roster r = read_roster(folder);
    const QString dropped = r.RosterCodes[RosterSize];
    for (int n = RosterSize; n >= 2; --n)
        copy_record(r, n, n - 1);
    r.RosterNames[1] = player.Name;
    r.RosterCodes[1] = player.Code;
    r.RosterDates[1] = player.Date;
    r.RosterTimes[1] = player.Time;
    // The players file first: when it cannot be written, nobody's saved games are gone.
    if (!write_roster(folder, r, error)) return false;
    remove_saved_games(folder, dropped);
    if (store.write_default_slots(player.Code, player.Name)) return true;
    if (error) *error = store.last_error();
    return false;
}

bool delete_player(const QString& programFolder, Roster& r, int n, QString* error)
{
    if (n < 1 || n > RosterSize) return false;
    const QString code = r.RosterCodes[n];
    Roster after = r;
    for (int k = n; k < RosterSize; ++k)
        copy_record(after, k, k + 1);
    after.RosterNames[RosterSize].clear();
    after.RosterCodes[RosterSize].clear();
    after.RosterDates[RosterSize].clear();
    after.RosterTimes[RosterSize].clear();
    // The players file first: when it cannot be written, the player keeps both the entry and the games.
    if (!write_roster(programFolder, after, error)) return false;
    remove_saved_games(programFolder, code);
    r = after;
    return true;
}

} // namespace trevonia
