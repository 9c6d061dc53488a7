#pragma once
// "info.php": stores a network game's state, checks that it follows from the game's previous upload,
// mails the join codes of a new invitation, enters finished verified one-player games into the records
// tables and notes the ends of games, which awards are paid by.
#include "game/state_text.h"
#include "game/turn_check.h"
#include "server/accounts_db.h"
#include "server/data_folder.h"
#include "server/disk_quota.h"
#include "server/game_checks.h"
#include "server/invitation_limits.h"
#include "server/mailer.h"
#include "server/records_store.h"
#include "server/reply.h"
#include "server/state_files.h"

#include <functional>

namespace trevonia::server {

class StateUpload {
public:
    // `mailsPerHour`: the invitation mails one player code and one address may send in an hour.
    StateUpload(const DataFolder& folder, StateFiles& files, RecordsStore& records, AccountsDb& db,
                Mailer& mailer, QString mailFrom, int mailsPerHour);
    using Answer = std::function<void(const Reply&)>;
    // `bytes` is the state exactly as received, stored byte for byte; `client` is the sender's address.
    // `answer` is called once the state is durably stored, on this thread or on the one that stored it.
    // An upload that waits for the disk or the mail (an invitation, a finished game) is handed to
    // `offload` when there is one, which runs it on another thread or returns false when it cannot.
    using Offload = std::function<bool(std::function<void()>)>;
    void handle(const QString& state, const QByteArray& bytes, const QString& client, Answer answer,
                const Offload& offload = {});
    // New games (state files not there yet) count against the quota; updates never do.
    void limit_new_games(DiskQuota& quota) { quota_ = &quota; }

private:
    // `counted`: the quota has already taken the upload (it comes back from `offload`).
    void store(const Slot& state, const QByteArray& bytes, const QString& client, Answer answer,
               const Offload& offload, bool counted);
    // Hands the upload, already counted against the quota, to another thread.
    void offload_store(const Slot& state, const QByteArray& bytes, const QString& client, Answer answer,
                       const Offload& offload);
    // Whether the game is still trusted after an upload with this verdict.
    static bool still_verified(const CheckedGame& game, const UploadCheck& verdict);
    // False when a mail or the records table could not be written.
    bool send_invitations(const Slot& state, const QString& client);
    // The records place the game took (0 for none); nothing when the table could not be written.
    std::optional<int> enter_records(const Slot& state);
    // Reads what the server holds of a game it has not seen lately: its file and its status.
    void load(CheckedGame& game, const QString& path, const Slot& state);
    // Keeps the upload as the game's last and the game's status after `verdict`; true when the game is
    // still verified.
    bool note_check(CheckedGame& game, const Slot& state, const UploadCheck& verdict);
    // Notes the end of the game the upload finishes: later charges belong to the next game.
    void note_end(CheckedGame& game, const Slot& state, bool verified, int place);

    const DataFolder& folder_;
    RecordsStore& records_;
    AccountsDb& db_;
    Mailer& mailer_;
    QString mailFrom_;
    InvitationLimits limits_;
    StateFiles& files_;
    DiskQuota* quota_ = nullptr;
    GameChecks checks_;
};

} // namespace trevonia::server
