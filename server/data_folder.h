#pragma once
// The data folder as clients address it. Public files sit where their URL says; private data (the
// account database, mail) sits in folders no URL reaches.
#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <optional>

namespace trevonia::server {

enum class FileKind { StateFile, ChatPage, AccountFile, RecordsTable, NonePage };

struct PublicFile {
    QString path; // absolute path in the data folder
    FileKind kind;
};

class DataFolder {
public:
    explicit DataFolder(const QString& root);

    // Creates the folders, "none.html" and the two records tables when they are missing.
    bool prepare() const;
    // Creates only the folder of the private data, which no URL reaches.
    bool prepare_private() const;

    // The file a GET of this URL path names, or empty when the path names nothing that is served:
    // only the known folders and names made of checked codes get through.
    std::optional<PublicFile> public_file(const std::string& urlPath) const;

    QString root() const { return root_; }
    QString file(const QString& relative) const { return root_ + QLatin1Char('/') + relative; }
    QString database_path() const { return file(QStringLiteral("private/accounts.sqlite")); }
    QString default_mail_dir() const { return file(QStringLiteral("mail")); }
    QString lock_path() const { return file(QStringLiteral("private/server.lock")); }
    // The state file of a game, in the folder of its type (as "internet/two/"), named by the first 8
    // characters of its code.
    QString state_file(QLatin1StringView typeFolder, QStringView gameCode) const;

private:
    QString root_;
};

} // namespace trevonia::server
