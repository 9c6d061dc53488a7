#pragma once
// The server's records tables of the one-player Internet and rated games.
#include "outcome/records_text.h"
#include "server/data_folder.h"
#include "server/key_locks.h"

#include <optional>

namespace trevonia::server {

class RecordsStore {
public:
    explicit RecordsStore(const DataFolder& folder) : folder_(folder) {}
    // Enters a finished game of type 4 or 7 at its place; the place (1-10), 0 when it took none, empty
    // when the table could not be written.
    std::optional<int> enter(int gameType, const RecordRow& row);

private:
    const DataFolder& folder_;
    KeyLocks locks_;
};

} // namespace trevonia::server
