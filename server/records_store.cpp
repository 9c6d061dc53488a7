/*
 * Enters one finished game into its type's records table on disk. It reads the table under a lock
 * for the file's path, places the score, and writes the whole table back, synced. Types without
 * server records, and scores that take no place, leave the file untouched.
 */
#include "server/records_store.h"

#include "game/game_types.h"
#include "game/text1251.h"
#include "server/atomic_file.h"
#include "server/log.h"

namespace trevonia::server {

std::optional<int> RecordsStore::enter(int gameType, const RecordRow& row)
{
    if (!game_type(gameType).server_records()) return 0;
    const QString path = folder_.file(game_type(gameType).records_path());
    std::lock_guard lock(locks_.lock_for(path));
    QList<RecordRow> rows = blank_records();
    // A missing file starts from a blank table.
    if (const std::optional<FileContent> content = read_whole_file(path)) {
        if (const auto parsed = parse_records_text(from1251(content->bytes))) {
            rows = *parsed;
        } else {
            // A damaged table would otherwise block every later result.
            log_line(QStringLiteral("records: %1 was not a records table, starting afresh").arg(path));
        }
    }
    const int place = find_record_place(rows, row.score);
    if (place == 0) return 0;
    insert_record(rows, place, row);
    // On a failed write the caller gets empty instead of the place.
    if (!write_atomically(path, to1251(build_records_text(rows)), {}, Durability::Synced)) {
        log_line(QStringLiteral("records: cannot write %1").arg(path));
        return std::nullopt;
    }
    return place;
}

} // namespace trevonia::server
