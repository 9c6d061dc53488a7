/*
 * Turns the argument list into Options. Words without a leading "--" gather, in order, into the
 * accounts command, and each known option takes the next argument as its value, checked by the
 * helpers below. The first bad option or value stops parsing with a message in `error` and an
 * empty result. Options not given keep the defaults set in the struct.
 */
#include "server/options.h"

namespace trevonia::server {

namespace {

// Splits at the last colon, so a host holding colons keeps them: "[::1]:9000" gives host "[::1]"
// and port 9000. ":80" (empty host) and "localhost" (no colon) are refused, and the port must lie
// between 0 and 65535.
bool parse_listen(const QString& value, Options& options)
{
    const qsizetype colon = value.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0) return false;
    bool ok = false;
    const int port = value.mid(colon + 1).toInt(&ok);
    if (!ok || port < 0 || port > 65535) return false;
    options.host = value.left(colon);
    options.port = port;
    return true;
}

// A hundred years: more is "never" by another name, and the seconds would overflow.
constexpr int MaxExpireDays = 36500;

// Refuses non-numbers and values below `minimum`, and leaves `out` unchanged then; an upper bound,
// where one applies, is checked by the caller.
bool parse_count(const QString& value, int minimum, int& out)
{
    bool ok = false;
    const int n = value.toInt(&ok);
    if (!ok || n < minimum) return false;
    out = n;
    return true;
}

} // namespace

// The text spells out the defaults, so it must change along with those in Options.
QString usage_text()
{
    return QStringLiteral(
        "usage: trevonia-server [--listen HOST:PORT] [--data DIR] [--mail-dir DIR] [--smtp URL]\n"
        "                       [--mail-from ADDRESS] [--mail-limit N] [--threads N] [--rated-one-limit N]\n"
        "                       [--expire-days N] [--new-per-hour N] [--password-backoff SECONDS]\n"
        "       trevonia-server accounts add LOGIN PASSWORD POINTS [--data DIR]\n"
        "       trevonia-server accounts show LOGIN [--data DIR]\n"
        "       trevonia-server accounts set-points LOGIN POINTS [--data DIR]\n"
        "       trevonia-server accounts unbind PLAYERCODE [--data DIR]\n"
        "Defaults: --listen 127.0.0.1:8470 --data ./server-data, mail into DIR/mail/new/ of the data "
        "folder,\n"
        "30 one-player rated games per account and month. A port of 0 takes any free port.\n"
        "--threads N: threads writing uploads and chat lines (default: one per core).\n"
        "--mail-limit N: invitation mails an hour for each player code and each client address (default "
        "10).\n"
        "With --smtp, mail waits in the unsent/ Maildir of the mail folder until the relay takes it.\n"
        "--expire-days N: remove the state files and chat pages of games untouched for N days, at start\n"
        "  and every hour (default 90; 0: never). Records tables and account files stay.\n"
        "--new-per-hour N: new games and new chat pages each client address may start an hour, each\n"
        "  (default 50; 0: no bound). Games it has keep their updates.\n"

        "--password-backoff SECONDS: after 5 wrong passwords for a login, or 20 from an address, no\n"
        "password is checked for this long (default 2), doubled with every further failure, at most 60.\n");
}

std::optional<Options> parse_options(const QStringList& args, QString* error)
{
    Options options;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        // Bare words may sit anywhere, even between options: "accounts --data d show x" still
        // gives the command "accounts show x".
        if (!arg.startsWith(QStringLiteral("--"))) {
            options.command.append(arg);
            continue;
        }
        static const QStringList known = {
            QStringLiteral("--listen"),          QStringLiteral("--data"),
            QStringLiteral("--mail-dir"),        QStringLiteral("--smtp"),
            QStringLiteral("--mail-from"),       QStringLiteral("--threads"),
            QStringLiteral("--rated-one-limit"), QStringLiteral("--mail-limit"),
            QStringLiteral("--expire-days"),     QStringLiteral("--new-per-hour"),
            QStringLiteral("--password-backoff")};
        if (!known.contains(arg)) {
            *error = QStringLiteral("unknown option %1").arg(arg);
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            *error = QStringLiteral("%1 needs a value").arg(arg);
            return std::nullopt;
        }
        // Advancing `i` here makes the loop skip the value, so a value starting with "--" is never
        // read as an option.
        const QString value = args.at(++i);
        bool ok = true;
        // Each value is checked against its own range: --threads from 2, --password-backoff from 1
        // to 60, --expire-days up to MaxExpireDays, and the other counts from 0. The text options
        // take any value, even an empty one.
        if (arg == QStringLiteral("--listen"))
            ok = parse_listen(value, options);
        else if (arg == QStringLiteral("--data"))
            options.dataDir = value;
        else if (arg == QStringLiteral("--mail-dir"))
            options.mailDir = value;
        else if (arg == QStringLiteral("--smtp"))
            options.smtpUrl = value;
        else if (arg == QStringLiteral("--mail-from"))
            options.mailFrom = value;
        else if (arg == QStringLiteral("--threads"))
            ok = parse_count(value, 2, options.threads);
        else if (arg == QStringLiteral("--mail-limit"))
            ok = parse_count(value, 0, options.mailLimit);
        else if (arg == QStringLiteral("--rated-one-limit"))
            ok = parse_count(value, 0, options.monthlyRatedOneGames);
        else if (arg == QStringLiteral("--expire-days"))
            ok = parse_count(value, 0, options.expireDays) && options.expireDays <= MaxExpireDays;
        else if (arg == QStringLiteral("--new-per-hour"))
            ok = parse_count(value, 0, options.newPerHour);
        else if (arg == QStringLiteral("--password-backoff"))
            ok = parse_count(value, 1, options.passwordBackoff) && options.passwordBackoff <= 60;
        else {
            *error = QStringLiteral("unknown option %1").arg(arg);
            return std::nullopt;
        }
        // A failed value leaves the Options being built half filled, but the empty result discards
        // them.
        if (!ok) {
            *error = QStringLiteral("bad value for %1").arg(arg);
            return std::nullopt;
        }
    }
    // Only the command's first word is checked here; its verb and arguments are passed on
    // unchecked.
    if (!options.command.isEmpty() && options.command.first() != QStringLiteral("accounts")) {
        *error = QStringLiteral("unknown command %1").arg(options.command.first());
        return std::nullopt;
    }
    return options;
}

} // namespace trevonia::server
