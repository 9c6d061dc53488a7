#include "players/registration.h"

#include "game/code_char.h"
#include "game/data_paths.h"
#include "game/text1251.h"
#include "players/saved_games.h"

namespace trevonia {

namespace {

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

Registration register_player(SavedGames& store, const Clock& clock, RandomSource& random,
                             const QString& typedName, const QString& dropAgreed)
{
    const QString folder = store.data_root();
    Registration reg;
    QString dropped;
    const auto edit = [&](Roster& r) {
        if (r.used_count() == RosterSize && r.RosterCodes[RosterSize] != dropAgreed) {
            reg.step = RegisterStep::AskFirst;
            reg.oldest = roster_entry(r, RosterSize);
            return false;
        }
        // The stamp is taken right before the write, so it agrees with the file's own time.
        const QDateTime now = clock.now();
        PlayerEntry& p = reg.player;
        p.Name = cut_name(typedName);
        p.Code = new_player_code(random);
        p.Date = now.toString(QStringLiteral("dd.MM.yyyy"));
        p.Time = now.toString(QStringLiteral("HH:mm:ss"));
        dropped = r.RosterCodes[RosterSize];
        for (int n = RosterSize; n >= 2; --n)
            copy_record(r, n, n - 1);
        r.RosterNames[1] = p.Name;
        r.RosterCodes[1] = p.Code;
        r.RosterDates[1] = p.Date;
        r.RosterTimes[1] = p.Time;
        return true;
    };
    // The players file first: when it cannot be written, nobody's saved games are gone. The rest happens
    // under its lock too, so no other window sees the new player before the player's file is there.
    const auto afterWrite = [&] {
        remove_saved_games(folder, dropped);
        if (store.write_default_slots(reg.player.Code, reg.player.Name)) return true;
        reg.error = store.last_error();
        return false;
    };
    if (change_roster(folder, edit, &reg.error, afterWrite))
        reg.step = RegisterStep::Done;
    else if (reg.step != RegisterStep::AskFirst)
        reg.step = RegisterStep::Failed;
    return reg;
}

QString drop_question(const PlayerEntry& oldest)
{
    return QStringLiteral("У списку вже п'ять гравців: реєстрація видалить гравця %1 (%2,%3) і всі його "
                          "збережені ігри.\nЗареєструвати нового гравця?")
        .arg(oldest.Name, oldest.Date, oldest.Time.left(5));
}

PlayerEntry roster_entry(const Roster& r, int n)
{
    return {r.RosterNames[n], r.RosterCodes[n], r.RosterDates[n], r.RosterTimes[n]};
}

int find_player(const Roster& r, const QString& code)
{
    for (int n = 1; n <= r.used_count(); ++n)
        if (r.RosterCodes[n] == code) return n;
    return 0;
}

Deletion delete_player(const QString& programFolder, const QString& code, QString* error)
{
    bool gone = false;
    const auto edit = [&](Roster& r) {
        const int n = code.isEmpty() ? 0 : find_player(r, code);
        gone = n == 0;
        if (gone) return false;
        for (int k = n; k < RosterSize; ++k)
            copy_record(r, k, k + 1);
        r.RosterNames[RosterSize].clear();
        r.RosterCodes[RosterSize].clear();
        r.RosterDates[RosterSize].clear();
        r.RosterTimes[RosterSize].clear();
        return true;
    };
    // The players file first: when it cannot be written, the player keeps both the entry and the games.
    const auto afterWrite = [&] {
        remove_saved_games(programFolder, code);
        return true;
    };
    if (change_roster(programFolder, edit, error, afterWrite)) return Deletion::Done;
    return gone ? Deletion::Gone : Deletion::Failed;
}

FileWarning player_gone(const QString& name)
{
    return {QStringLiteral("Гравця %1 у списку вже немає!").arg(name),
            QStringLiteral("Його видалили в іншому вікні гри. Список оновлено.")};
}

} // namespace trevonia
