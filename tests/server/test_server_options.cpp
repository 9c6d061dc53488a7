// The server's command line: what it takes, what it refuses, and the defaults when nothing is said.
#include "server/options.h"

#include <QTest>

using namespace trevonia::server;

// Each private slot is one Qt test function; values() runs once per row that values_data() adds.
class ServerOptions : public QObject {
    Q_OBJECT
private slots:
    void defaults();
    void values_data();
    void values();
};

void ServerOptions::defaults()
{
    // parse_options writes its reason here when it refuses the arguments.
    QString error;
    // An empty argument list must still parse, and every field must take its default.
    const std::optional<Options> options = parse_options({}, &error);
    QVERIFY(options);
    QCOMPARE(options->expireDays, 90);
    QCOMPARE(options->newPerHour, 50);
    QCOMPARE(options->mailLimit, 10);
    // Each option's name must appear in the usage text. The option name is the failure message, so
    // a failing run says which one is missing.
    for (const char* option : {"--expire-days", "--new-per-hour", "--mail-limit"})
        QVERIFY2(usage_text().contains(QLatin1StringView(option)), option);
}

void ServerOptions::values_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("expireDays");
    QTest::addColumn<int>("newPerHour");
    QTest::addColumn<int>("mailLimit");

    // The default arguments are the defaults checked in defaults(), so a row names only the value
    // it changes. Rows that are refused still carry the defaults, which values() never reads.
    auto row = [](const char* name, QStringList args, bool accepted, int days = 90, int perHour = 50,
                  int mails = 10) { QTest::newRow(name) << args << accepted << days << perHour << mails; };
    row("expire after a day", {"--expire-days", "1"}, true, 1);
    row("never expire", {"--expire-days", "0"}, true, 0);
    // 36500 days is accepted and 36501 is refused, so the upper bound sits exactly between these
    // two rows.
    row("expire after a hundred years", {"--expire-days", "36500"}, true, 36500);
    row("expire after more than that", {"--expire-days", "36501"}, false);
    row("expire in the past", {"--expire-days", "-1"}, false);
    row("expire in words", {"--expire-days", "ninety"}, false);
    row("expire in fractions", {"--expire-days", "1.5"}, false);
    // A number too large for an int must be refused rather than wrapped into some other value.
    row("expire past int", {"--expire-days", "99999999999"}, false);
    // The option given as the last argument, with nothing after it to read as its value.
    row("expire without a value", {"--expire-days"}, false);
    row("expire empty", {"--expire-days", ""}, false);
    row("new games unbounded", {"--new-per-hour", "0"}, true, 90, 0);
    // Two options in one list both take effect, whichever comes first.
    row("new games bounded", {"--new-per-hour", "5", "--expire-days", "7"}, true, 7, 5);
    row("new games negative", {"--new-per-hour", "-5"}, false);
    row("new games in words", {"--new-per-hour", "many"}, false);
    row("no invitation mail", {"--mail-limit", "0"}, true, 90, 50, 0);
    row("more invitation mail", {"--mail-limit", "40"}, true, 90, 50, 40);
    row("mail limit negative", {"--mail-limit", "-1"}, false);
}

void ServerOptions::values()
{
    QFETCH(QStringList, args);
    QFETCH(bool, accepted);
    QFETCH(int, expireDays);
    QFETCH(int, newPerHour);
    QFETCH(int, mailLimit);
    QString error;
    const std::optional<Options> options = parse_options(args, &error);
    QCOMPARE(options.has_value(), accepted);
    // A refused row must leave a non-empty message in error, and its expected numbers are not
    // compared.
    if (!accepted) {
        QVERIFY(!error.isEmpty());
        return;
    }
    QCOMPARE(options->expireDays, expireDays);
    QCOMPARE(options->newPerHour, newPerHour);
    QCOMPARE(options->mailLimit, mailLimit);
}

QTEST_GUILESS_MAIN(ServerOptions)
#include "test_server_options.moc"
