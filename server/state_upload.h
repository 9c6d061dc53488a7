#pragma once
// "info.php": stores a network game's state, mails the join codes of a new invitation and enters
// finished one-player games into the records tables.
#include "game/state_text.h"
#include "server/accounts_db.h"
#include "server/data_folder.h"
#include "server/disk_quota.h"
#include "server/game_writes.h"
#include "server/invitation_limits.h"
#include "server/mailer.h"
#include "server/records_store.h"
#include "server/reply.h"

#include <functional>

namespace trevonia::server {

class StateUpload {
public:
    // `defer` queues the writes of busy games behind other work (see GameWrites). `mailsPerHour`: the
    // invitation mails one player code and one address may send in an hour.
    StateUpload(const DataFolder& folder, RecordsStore& records, AccountsDb& db, Mailer& mailer,
                QString mailFrom, int mailsPerHour, GameWrites::Defer defer = {});
    using Answer = std::function<void(const Reply&)>;
    // `bytes` is the state exactly as received, stored byte for byte; `client` is the sender's address.
    // `answer` is called once the file holds the state or a later one, on this thread or on the one
    // that wrote the file.
    void handle(const QString& state, const QByteArray& bytes, const QString& client, Answer answer);
    // New games (state files not there yet) count against the quota; updates never do.
    void limit_new_games(DiskQuota& quota) { quota_ = &quota; }

private:
    // False when a mail or the records table could not be written.
    bool send_invitations(const Slot& state, const QString& client);
    bool enter_records(const Slot& state);

    const DataFolder& folder_;
    RecordsStore& records_;
    AccountsDb& db_;
    Mailer& mailer_;
    QString mailFrom_;
    InvitationLimits limits_;
    GameWrites writes_;
    DiskQuota* quota_ = nullptr;
};

} // namespace trevonia::server
