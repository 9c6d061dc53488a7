#pragma once
// The command line: the server itself, or "accounts ..." to manage site accounts.
#include <QString>
#include <QStringList>
#include <optional>

namespace trevonia::server {

struct Options {
    QString host = QStringLiteral("127.0.0.1");
    int port = 8470; // 0: any free port, printed on stdout
    QString dataDir = QStringLiteral("./server-data");
    QString mailDir; // empty: "mail" inside the data folder
    QString smtpUrl; // empty: mail goes to the Maildir
    QString mailFrom = QStringLiteral("trevonia@localhost");
    int mailLimit = 10; // invitation mails an hour for each player code and each client address
    int threads = 0;    // for uploads and chat lines; 0: one per core
    int monthlyRatedOneGames = 30;
    int expireDays = 90;     // games untouched this long are removed; 0: never
    int newPerHour = 50;     // new games and new chat pages one address may start an hour; 0: no bound
    int passwordBackoff = 2; // seconds without password checks after the free wrong ones, then doubled
    QStringList command;     // "accounts", its verb and arguments
};

// Empty (with a message in `error`) for a command line that makes no sense.
std::optional<Options> parse_options(const QStringList& args, QString* error);
QString usage_text();

} // namespace trevonia::server
