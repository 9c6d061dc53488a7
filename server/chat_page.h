#pragma once
// "add_msg.php": a line added to a game's chat page, newest first, sender and text escaped.
#include "server/data_folder.h"
#include "server/disk_quota.h"
#include "server/key_locks.h"
#include "server/reply.h"
#include "server/state_files.h"

namespace trevonia::server {

class ChatPages {
public:
    // New pages count against the quota; lines added to a page never do.
    ChatPages(const DataFolder& folder, StateFiles& states, DiskQuota& quota)
        : folder_(folder), states_(states), quota_(quota)
    {
    }
    // The reply carries the page's new Last-Modified. `client` is the sender's address.
    Reply handle(const QString& message, const QString& client);

private:
    const DataFolder& folder_;
    StateFiles& states_;
    DiskQuota& quota_;
    KeyLocks locks_;
};

// The lines part of a page holds at most this many bytes: a page of long lines keeps fewer of them.
inline constexpr qsizetype MaxChatLinesBytes = 32 * 1024;

// The page around its lines (each one line of HTML, newest first).
QByteArray chat_page_html(const QStringList& lines);
// The lines of a page written by chat_page_html.
QStringList chat_page_lines(const QByteArray& page);
QString html_escaped(const QString& text);

} // namespace trevonia::server
