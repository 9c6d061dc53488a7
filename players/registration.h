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

enum class RegisterStep { Done, AskFirst, Failed };

struct Registration {
    RegisterStep step = RegisterStep::Failed;
    PlayerEntry player; // Done: the new player
    PlayerEntry oldest; // AskFirst: the player a full list would drop
    QString error;      // Failed: why, for the player to read
};

// Registers a player as the newest record. A full list drops its oldest player together with that
// player's saved games, but only when that player is `dropAgreed` (their code): otherwise nothing changes
// and the step is AskFirst, naming whom to ask about. The list is read afresh under the players file's
// lock, so whatever another window did to it stays. A damaged players file is left as it is and nobody
// is registered.
Registration register_player(SavedGames& store, const Clock& clock, RandomSource& random,
                             const QString& typedName, const QString& dropAgreed = {});
// The question asked before a registration drops `oldest` from a full list.
QString drop_question(const PlayerEntry& oldest);

// Record n (1..5) of the list, or the record of a player code (0 when nobody has it).
PlayerEntry roster_entry(const Roster& roster, int n);
int find_player(const Roster& roster, const QString& code);

enum class Deletion { Done, Gone, Failed };

// Deletes the player with this code and their saved games; the later records move up. The list is read
// afresh under the players file's lock: Gone when the player is no longer in it. Nothing changes when
// the players file cannot be written.
Deletion delete_player(const QString& programFolder, const QString& code, QString* error = nullptr);
// What the player is told when the name they picked has left the list meanwhile.
FileWarning player_gone(const QString& name);

} // namespace trevonia
