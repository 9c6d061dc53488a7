#pragma once
// "add_msg.php": a line added to a game's chat page, newest first, sender and text escaped.
#include "server/data_folder.h"
#include "server/key_locks.h"
#include "server/reply.h"

namespace trevonia::server {

class ChatPages {
public:
    explicit ChatPages(const DataFolder& folder) : folder_(folder) {}
    // The reply carries the page's new Last-Modified. `client` is the sender's address.
    Reply handle(const QString& message, const QString& client);

private:
    const DataFolder& folder_;
    KeyLocks locks_;
};

// The page around its lines (each one line of HTML, newest first).
QByteArray chat_page_html(const QStringList& lines);
// The lines of a page written by chat_page_html.
QStringList chat_page_lines(const QByteArray& page);
QString html_escaped(const QString& text);

} // namespace trevonia::server
