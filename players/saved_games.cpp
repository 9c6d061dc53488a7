/*
 * Reads and writes one player's saved-games file of nine fixed slots, and tells the player about
 * damaged slots once. parse_saved_games turns a file read into a SavedGamesFile and keeps the raw
 * text, so a save can replace one slot and leave the others byte for byte. SavedGames reads the
 * file for sign-in and restore, and rereads it under the file lock before each save or reset.
 * tell_damage compares each read with what was already told for the same path.
 */
#include "players/saved_games.h"

#include "game/data_paths.h"
#include "game/file_fields.h"
#include "game/state_text.h"
#include "players/file_lock.h"
#include "ui/dialogs.h"

#include <QFile>

namespace trevonia {

SavedGamesFile parse_saved_games(const QString& path, const RecordFileText& file)
{
    SavedGamesFile result;
    result.path = path;
    // 9 × 273 = 2457 blanks: a save into a missing file puts its slot among blank neighbours.
    result.record = QString(SaveRecordLength, u' ');
    // An empty file is what opening a missing one leaves: nothing saved yet.
    if (file.state == FileState::Missing || (file.state == FileState::Read && file.text.isEmpty()))
        return result;
    // Any length but 2457, a cut-off file included, is refused whole rather than read in part.
    if (file.state == FileState::Unreadable || file.text.size() != SaveRecordLength) {
        result.unreadable = true;
        return result;
    }
    for (int k = 1; k <= 9; ++k) {
        // Slot k starts at (k − 1) × 273; type 3 starts at 546.
        const QString slot = file.text.mid((k - 1) * SlotLength, SlotLength);
        if (!parse_slot(slot, k))
            result.damaged << k;
        else
            result.slotTexts[k] = slot;
    }
    // Not one slot in it: whatever this file is, it is no saved games to write into.
    if (result.damaged.size() == 9) {
        result.unreadable = true;
        result.damaged.clear();
        return result;
    }
    // The damaged slots keep their bytes in the record, so saving another type never writes over
    // them.
    result.record = file.text;
    return result;
}

SavedGamesFile read_saved_games(const QString& path)
{
    return parse_saved_games(path, read_record_file(path));
}

void SavedGames::tell_damage(const SavedGamesFile& file)
{
    const QSet<int> damaged(file.damaged.begin(), file.damaged.end());
    QSet<int>& told = told_[file.path];
    // Only a slot not already told for this path is news. With {2} told, a read of {2, 5} warns;
    // with {2, 5} told, a read of {2} stays quiet and the memory becomes {2}, so slot 5 going bad
    // again is told again.
    const bool news = !QSet<int>(damaged).subtract(told).isEmpty();
    told = damaged;
    if (!news || !dialogs_) return;
    dialogs_->warn(
        QStringLiteral("Збережені ігри у файлі %1 частково пошкоджено!").arg(shown_path(file.path)),
        QStringLiteral("Пошкоджених ігор не продовжити; нова гра того ж виду стане на їхнє місце."));
}

bool SavedGames::Load_Session_Info(Game& g)
{
    const SavedGamesFile file = read_saved_games(saved_games_file(folder_, g.PlayerCode));
    // For an unreadable file every slot here is empty.
    g.SaveSlots = file.slotTexts;
    error_ = file.unreadable ? kept_file_error(file.path) : QString();
    tell_damage(file);
    if (on_session_info) on_session_info(g);
    return !file.unreadable;
}

bool SavedGames::Save_Game(Game& g)
{
    const QString path = saved_games_file(folder_, g.PlayerCode);
    SavedGamesFile file;
    error_.clear();
    const bool saved = with_file_lock(
        path,
        [&] {
            // Reread under the lock, so the eight other slots come from the disk as it is now, not
            // as this window last read it.
            file = read_saved_games(path);
            if (file.unreadable) {
                error_ = kept_file_error(path);
                return false;
            }
            g.SaveSlots = file.slotTexts;
            if (is_game_type(g.GameType)) {
                const QString slot = build_slot(g, clock_.now());
                g.SaveSlots[g.GameType] = slot;
                // Padded to 273, so the record keeps its length and the later slots keep their
                // places. An invalid game type writes the file back as it was read.
                file.record.replace((g.GameType - 1) * SlotLength, SlotLength,
                                    left_aligned(slot, SlotLength));
            }
            return write_record_file(path, file.record, &error_);
        },
        &error_);
    // Told once the lock is let go: a message box waits for the player, and the other window must not.
    if (!file.path.isEmpty()) tell_damage(file);
    return saved;
}

void SavedGames::Read_Game(Game& g)
{
    // The result is not checked. For an unreadable file every slot is empty, and the game restores
    // from a default Slot.
    Load_Session_Info(g);
    // A slot that holds no game, or a damaged one, restores as blank.
    if (is_game_type(g.GameType))
        restore_slot(parse_slot(g.SaveSlots[g.GameType], g.GameType).value_or(Slot{}), g);
}

bool SavedGames::write_default_slots(const QString& playerCode, const QString& playerName)
{
    const QString path = saved_games_file(folder_, playerCode);
    error_.clear();
    return with_file_lock(
        path,
        [&] {
            // A file that is there but cannot be read is never replaced. A readable one is
            // replaced whole, all nine slots.
            if (read_saved_games(path).unreadable) {
                error_ = kept_file_error(path);
                return false;
            }
            QString record;
            for (int k = 1; k <= 9; ++k)
                record += left_aligned(default_slot(k, playerName), SlotLength);
            return write_record_file(path, record, &error_);
        },
        &error_);
}

void remove_saved_games(const QString& folder, const QString& playerCode)
{
    // A free record has no code, and ".cfg" alone is nobody's file.
    if (playerCode.isEmpty()) return;
    const QString path = saved_games_file(folder, playerCode);
    // A file that cannot be removed is left where it is; the result is not used.
    with_file_lock(path, [&] { return QFile::remove(path); });
}

} // namespace trevonia
