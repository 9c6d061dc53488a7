#pragma once
// What answers the requests that change something: state uploads, chat lines and account requests.
#include "server/account_service.h"
#include "server/accounts_db.h"
#include "server/chat_page.h"
#include "server/data_folder.h"
#include "server/disk_quota.h"
#include "server/mailer.h"
#include "server/options.h"
#include "server/records_store.h"
#include "server/reply.h"
#include "server/request_handling.h"
#include "server/state_upload.h"

#include <memory>
#include <string>

namespace trevonia::server {

struct Services {
    DataFolder folder;
    AccountsDb db;
    std::unique_ptr<Mailer> mailer;
    RecordsStore records{folder};
    DiskQuota quota;
    StateFiles stateFiles{folder};
    ChatPages chat{folder, stateFiles, quota};
    std::unique_ptr<StateUpload> states;
    std::unique_ptr<AccountService> accounts;

    explicit Services(const QString& dataDir) : folder(dataDir) {}
    // Prepares the data folder, the state files, the database and the mail; false (logged) when one of
    // them fails.
    bool open(const Options& options);
};

// Answers one of those from the request target as sent (its `Code` is decoded here) for the client at
// `client` (its address): on this thread, or on the one that writes the file when an upload waits for
// another's write. Thread-safe.
void handle_service(Services& services, Service service, const std::string& target, const QString& client,
                    const StateUpload::Answer& answer, const StateUpload::Offload& offload = {});

} // namespace trevonia::server
