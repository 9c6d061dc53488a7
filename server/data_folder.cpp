/*
 * Maps the data folder for the server: it builds absolute paths under one root, creates the
 * folders and default files a fresh folder needs, and turns a requested URL path into a served
 * file only when both its folder and its file name pass checks. Game types from the game tables
 * decide which folders exist, which folders are served and which records tables are written.
 */
#include "server/data_folder.h"

#include "game/game_types.h"
#include "game/text1251.h"
#include "net/join_code.h"
#include "outcome/records_text.h"
#include "server/atomic_file.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <string>
#include <vector>

namespace trevonia::server {

namespace {

const char NonePage[] = R"(<!DOCTYPE html>
<html lang="uk">
<head><meta charset="utf-8"><title>Тревонія</title></head>
<body style="background:#f4ecd8;color:#3a2a12;font-family:sans-serif">
<p>Для цієї гри чат не ведеться.</p>
</body>
</html>
)";

// The list of network game folders is built once, on the first call, and reused by every later
// call.
bool is_game_folder(std::string_view folder)
{
    static const auto folders = [] {
        std::vector<std::string> names;
        for (int type = FirstGameType; type <= LastGameType; ++type)
            if (game_type(type).network) names.push_back(game_type(type).folder);
        return names;
    }();
    return std::find(folders.begin(), folders.end(), folder) != folders.end();
}

} // namespace

DataFolder::DataFolder(const QString& root) : root_(QDir(root).absolutePath()) {}

// Owner read, write and search only, so no other user can list or open the database or the lock.
bool DataFolder::prepare_private() const
{
    // The account database is nobody's business but the server's, whatever serves the public files.
    return QDir(root_).mkpath(QStringLiteral("private")) &&
           QFile::setPermissions(file(QStringLiteral("private")),
                                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Each step runs only while every step before it succeeded, so a failed folder stops any file from
// being written.
bool DataFolder::prepare() const
{
    QDir dir(root_);
    bool ok = prepare_private() && dir.mkpath(QStringLiteral("vembo/accounts"));
    for (int type = FirstGameType; type <= LastGameType; ++type)
        if (game_type(type).network) ok = ok && dir.mkpath(game_type(type).server_folder());
    if (!ok) return false;
    // An existing page is kept as it is; only a missing one is written.
    if (!QFileInfo::exists(file(QStringLiteral("none.html"))))
        ok = write_atomically(file(QStringLiteral("none.html")), QByteArray(NonePage));
    for (int type = FirstGameType; type <= LastGameType; ++type) {
        const QString records = file(game_type(type).records_path());
        // Only types with server records get a table, encoded with to1251 before it is written.
        if (ok && game_type(type).server_records() && !QFileInfo::exists(records))
            ok = write_atomically(records, to1251(build_records_text(blank_records())));
    }
    return ok;
}

// The first 8 characters of the code are used, or all of them when it is shorter: root
// "/srv/data", folder "internet/two/" and code "ABCDEFGHIJ" give
// "/srv/data/internet/two/ABCDEFGH.inf".
QString DataFolder::state_file(QLatin1StringView typeFolder, QStringView gameCode) const
{
    // Built in one piece: every upload names one.
    const QStringView code = gameCode.left(8);
    QString path;
    path.reserve(root_.size() + 1 + typeFolder.size() + code.size() + 4);
    path += root_;
    path += u'/';
    path += typeFolder;
    path += code;
    path += u".inf";
    return path;
}

std::optional<PublicFile> DataFolder::public_file(const std::string& urlPath) const
{
    if (urlPath == "/none.html") return PublicFile{file(QStringLiteral("none.html")), FileKind::NonePage};
    // A path with no slash, or with its only slash at the front, names no folder and is refused.
    const size_t slash = urlPath.rfind('/');
    if (slash == std::string::npos || slash == 0) return std::nullopt;
    // The folder keeps its trailing slash and drops the leading one: "/vembo/accounts/X.account"
    // gives "vembo/accounts/" and "X.account".
    const std::string_view folder = std::string_view(urlPath).substr(1, slash);
    const std::string_view name = std::string_view(urlPath).substr(slash + 1);
    const QString nameText = QString::fromLatin1(name.data(), qsizetype(name.size()));
    // The URL path begins with a slash, so it is appended to the root directly.
    const QString path = root_ + QString::fromLatin1(urlPath.data(), qsizetype(urlPath.size()));
    // A name passes only when it ends in the suffix and the part before it is a code of exactly
    // that length.
    auto named = [&](const char* suffix, int codeLength) {
        const QLatin1StringView ending(suffix);
        return nameText.endsWith(ending) && is_code_text(nameText.chopped(ending.size()), codeLength);
    };
    if (folder == "vembo/accounts/") {
        if (named(".account", 8)) return PublicFile{path, FileKind::AccountFile};
        return std::nullopt;
    }
    if (!is_game_folder(folder)) return std::nullopt;
    if (named(".inf", 8)) return PublicFile{path, FileKind::StateFile};
    if (named(".html", 11)) return PublicFile{path, FileKind::ChatPage};
    const QString folderText = QString::fromLatin1(folder.data(), qsizetype(folder.size()));
    // A records table is recognised by its whole relative path, folder and name, not by its name
    // alone.
    for (int type = FirstGameType; type <= LastGameType; ++type)
        if (game_type(type).server_records() && game_type(type).records_path() == folderText + nameText)
            return PublicFile{path, FileKind::RecordsTable};
    return std::nullopt;
}

} // namespace trevonia::server
