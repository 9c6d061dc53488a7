/*
 * Runs the account verbs given on the command line against the account database of a data folder,
 * printing one result line and returning a process exit code. The number of words in the command
 * is checked for the verb before anything is opened. The folder is then prepared, sodium started
 * and the database opened, and each verb makes one database call. Exit code 2 means a malformed
 * command or argument, 1 a failure or a missing login, and 0 success.
 */
#include "server/accounts_cli.h"

#include "game/text1251.h"
#include "server/accounts_db.h"
#include "server/data_folder.h"
#include "server/password_hash.h"

#include <QDate>
#include <cstdio>

namespace trevonia::server {

namespace {

// Appends a newline and writes the text as UTF-8 bytes, so non-ASCII logins print unchanged; the
// result of the write is not checked.
void say(FILE* stream, const QString& text)
{
    const QByteArray bytes = (text + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

// Accepts only whole numbers from 0 to one billion: "-5" parses but fails the range, and "12x"
// fails the parse. points is written even when false is returned.
bool parse_points(const QString& text, int& points)
{
    bool ok = false;
    points = text.toInt(&ok);
    return ok && points >= 0 && points <= 1000000000;
}

// A login travels before the first "*1*" of a request and in the account file, in windows-1251.
bool usable_login(const QString& login)
{
    // Length, '*' and encodability come first, then control characters below 0x20, then
    // surrounding whitespace: " bob" and "bob\t" are both refused.
    if (login.isEmpty() || login.size() > 64 || login.contains(QLatin1Char('*')) || !fits1251(login))
        return false;
    for (QChar c : login) {
        if (c.unicode() < 0x20) return false;
    }
    return login.trimmed() == login;
}

} // namespace

int run_accounts_command(const Options& options)
{
    const QStringList& cmd = options.command;
    const QString verb = cmd.value(1);
    // The sizes count every element of the command, so "add" needs a login, a password and points
    // after the verb. A missing verb gives an empty string and prints the usage.
    const bool shapeOk = (verb == QStringLiteral("add") && cmd.size() == 5) ||
                         (verb == QStringLiteral("show") && cmd.size() == 3) ||
                         (verb == QStringLiteral("set-points") && cmd.size() == 4) ||
                         (verb == QStringLiteral("unbind") && cmd.size() == 3);
    if (!shapeOk) {
        say(stderr, usage_text());
        return 2;
    }
    // For unbind this element is a player code rather than a login.
    const QString login = cmd.at(2);
    DataFolder folder(options.dataDir);
    AccountsDb db;
    // Only the account database changes, and its own locking orders that with the requests of a
    // server running on the folder: the commands need no stop of the server and leave its files alone.
    if (!folder.prepare_private() || !init_sodium() || !db.open(folder.database_path())) {
        // Any of the three steps failing gives this one message and exit code 1; the chain stops
        // at the first step that fails.
        say(stderr, QStringLiteral("cannot open the account database in %1").arg(folder.root()));
        return 1;
    }
    if (verb == QStringLiteral("unbind")) {
        // For a player whose code someone else signed in with first.
        const QString player = login;
        // False covers both a code with no binding and a delete that could not run.
        if (!db.unbind_player(player)) {
            say(stderr, QStringLiteral("player code %1 belongs to no login").arg(player));
            return 1;
        }
        say(stdout,
            QStringLiteral("player code %1 is free for the next login that signs in with it").arg(player));
        return 0;
    }
    int points = 0;
    if (verb == QStringLiteral("add")) {
        if (!usable_login(login)) {
            say(stderr,
                QStringLiteral("a login has 1-64 windows-1251 characters, no '*' and no blanks around it"));
            return 2;
        }
        if (cmd.at(3).isEmpty() || !parse_points(cmd.at(4), points)) {
            say(stderr, QStringLiteral("the password must not be empty and POINTS must be a number"));
            return 2;
        }
        const std::string hash = hash_password(cmd.at(3));
        // An empty hash means hashing failed, and nothing is written.
        if (hash.empty()) {
            say(stderr, QStringLiteral("could not hash the password"));
            return 1;
        }
        // The token column gets an empty string. Every AddResult value returns from this switch,
        // so add never reaches the branches below.
        switch (db.add_account(login, hash, QString(), points)) {
        case AddResult::Added:
            say(stdout, QStringLiteral("added %1 with %2 points").arg(login).arg(points));
            return 0;
        case AddResult::Exists:
            say(stderr, QStringLiteral("login %1 already exists").arg(login));
            return 1;
        case AddResult::Failed:
            say(stderr, QStringLiteral("could not add %1").arg(login));
            return 1;
        }
    }
    if (verb == QStringLiteral("set-points")) {
        if (!parse_points(cmd.at(3), points)) {
            say(stderr, QStringLiteral("POINTS must be a number"));
            return 2;
        }
        if (!db.set_points(login, points)) {
            say(stderr, QStringLiteral("no login %1").arg(login));
            return 1;
        }
        say(stdout, QStringLiteral("%1 now has %2 points").arg(login).arg(points));
        return 0;
    }
    // Only show gets here, because the shape check allows four verbs and the other three return
    // above.
    const std::optional<Account> account = db.find(login);
    if (!account) {
        say(stderr, QStringLiteral("no login %1").arg(login));
        return 1;
    }
    // The counter is looked up under the current local month in yyyy-MM form; a month with no row
    // prints 0.
    const QString month = QDate::currentDate().toString(QStringLiteral("yyyy-MM"));
    say(stdout, QStringLiteral("login: %1\npoints: %2\none-player rated games in %3: %4")
                    .arg(account->login)
                    .arg(account->points)
                    .arg(month)
                    .arg(db.rated_one_games(account->id, month)));
    return 0;
}

} // namespace trevonia::server
