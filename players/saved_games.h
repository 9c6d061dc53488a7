#pragma once
// The signed-in player's saved-games file: nine slots of 273 characters, one per game type.
#include "game/clock.h"
#include "game/game.h"
#include "game/game_store.h"
#include "players/record_file.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <array>
#include <functional>

namespace trevonia {

class Dialogs;

constexpr int SaveRecordLength = 9 * 273;

// A saved-games file as read: the slots that can be used, and what could not be.
struct SavedGamesFile {
    QString path;
    // The file's own text, kept so that a save changes only its slot; blanks for a missing or empty file.
    QString record;
    // Index 1..9: the slot text, or empty where the slot holds no game or is damaged.
    std::array<QString, 10> slotTexts{};
    // Game types whose slots are damaged; they read as no game.
    QList<int> damaged;
    // The file is there but cannot be read, or nothing in it is a slot: it is never written over.
    bool unreadable = false;
};

SavedGamesFile parse_saved_games(const QString& path, const RecordFileText& file);
SavedGamesFile read_saved_games(const QString& path);

class SavedGames : public GameStore {
public:
    // Damaged slots are told through the dialogs, once for each new damage found.
    // The shipped files (sounds) stay in the program folder; the players' own files live under the data
    // root, which is the program folder too unless the game is installed where players cannot write.
    SavedGames(QString programFolder, const Clock& clock, Dialogs* dialogs = nullptr, QString dataRoot = {})
        : programFolder_(std::move(programFolder)),
          folder_(dataRoot.isEmpty() ? programFolder_ : std::move(dataRoot)), clock_(clock), dialogs_(dialogs)
    {
    }

    // Stores the current game into its slot; the other eight slots keep the bytes the file has when the
    // slot is written, whichever window wrote them. Refused, with a reason in last_error(), when the file
    // cannot be read or stays locked by another window.
    bool Save_Game(Game& g) override;
    void Read_Game(Game& g) override;
    // False, with every slot empty and a reason in last_error(), when the file cannot be read.
    bool Load_Session_Info(Game& g) override;
    // Writes the nine starting slots of a newly registered player.
    bool write_default_slots(const QString& playerCode, const QString& playerName);

    void set_dialogs(Dialogs* dialogs) { dialogs_ = dialogs; }
    const QString& last_error() const override { return error_; }
    const QString& program_folder() const override { return programFolder_; }
    const QString& data_root() const { return folder_; }

private:
    void tell_damage(const SavedGamesFile& file);

    QString programFolder_;
    QString folder_;
    const Clock& clock_;
    Dialogs* dialogs_;
    QString error_;
    // The damaged slots already told, by file: the game reads a file many times and says it once.
    QHash<QString, QSet<int>> told_;
};

// Deletes a player's saved-games file as the player leaves the list. A file that will not go stays, as
// it always has: the player is gone from the list all the same.
void remove_saved_games(const QString& folder, const QString& playerCode);

} // namespace trevonia
