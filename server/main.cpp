// trevonia-server: the game server, or "accounts ..." to manage the site accounts it keeps.
#include "server/accounts_cli.h"
#include "server/http_server.h"
#include "server/options.h"

#include <cstdio>

int main(int argc, char** argv)
{
    using namespace trevonia::server;
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromUtf8(argv[i]));
    // Checked before parsing, because parse_options knows no --help or -h and would refuse them as
    // unknown options.
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::fputs(usage_text().toUtf8().constData(), stdout);
        return 0;
    }
    QString error;
    const std::optional<Options> options = parse_options(args, &error);
    if (!options) {
        std::fprintf(stderr, "%s\n%s", error.toUtf8().constData(), usage_text().toUtf8().constData());
        // Exit status 2 marks a command line that makes no sense.
        return 2;
    }
    // Any bare word makes this an accounts run; parse_options has already refused a first word
    // other than "accounts".
    if (!options->command.isEmpty()) return run_accounts_command(*options);
    return run_server(*options);
}
