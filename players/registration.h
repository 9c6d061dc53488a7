#pragma once
// Registering, listing and deleting the players of the players file.
#include "game/clock.h"
#include "game/random_source.h"
#include "players/roster.h"

#include <QStringList>

namespace trevonia {

class SavedGames;

constexpr int PlayerNameLength = 30;

// The signed-in player: PlayerName, PlayerCode, PlayerDate, PlayerTime.
struct PlayerEntry {
    QString Name, Code, Date, Time;
};

enum class NameCheck { Ok, Blank, NotIn1251 };

// A typed name as the game keeps it: outer spaces dropped, at most 30 characters.
QString cut_name(const QString& typed);
// Whether a typed name can be kept: not blank, and every character has a windows-1251 byte.
NameCheck check_name(const QString& typed);
// The warning for a name windows-1251 cannot hold, as two lines.
QString name_not_in1251_line1();
QString name_not_in1251_line2();

// A list entry, e.g. "Зірка (10.12.2010,19:06)".
QString roster_entry_text(const Roster& roster, int n);
// The entries of the used records, newest first; entry i is record i + 1.
QStringList roster_entries(const Roster& roster);

QString new_player_code(RandomSource& random);

// Registers a player as the newest record; a full list drops its oldest player together with that
// player's saved games. Writes the players file and the new player's default slots; a damaged players
// file is left as it is and nobody is registered.
bool register_player(SavedGames& store, const Clock& clock, RandomSource& random, const QString& typedName,
                     PlayerEntry& player, QString* error = nullptr);

// Deletes record n (1..5) and the player's saved games; the later records move up. Nothing changes when
// the players file cannot be written.
bool delete_player(const QString& programFolder, Roster& roster, int n, QString* error = nullptr);

} // namespace trevonia
