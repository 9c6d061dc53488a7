// The disk quota and the expiry sweeps on their own: the bounds per address and per folder, the memory
// the addresses take, and sweeps that keep the counts true.
#include "server/data_folder.h"
#include "server/disk_quota.h"
#include "server/game_expiry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>

using namespace trevonia::server;
using Kind = DiskQuota::Kind;

namespace {

DiskQuota::Limits small_limits()
{
    DiskQuota::Limits limits;
    limits.perAddress = 2;
    limits.window = 100;
    limits.maxGames = 5;
    limits.maxPages = 5;
    limits.maxAddresses = 3;
    return limits;
}

bool make_file(const QString& path, int daysAgo)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.close();
    const time_t when = ::time(nullptr) - time_t(daysAgo) * 24 * 3600;
    const timespec times[2] = {{when, 0}, {when, 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

// The status that refused the new file, 0 when it may be made.
int refusal(DiskQuota& quota, Kind kind, const char* client)
{
    return quota.take(kind, QString::fromLatin1(client)).value_or(0);
}

} // namespace

class ServerDiskQuota : public QObject {
    Q_OBJECT
private slots:
    void an_address_gets_a_few_an_hour();
    void the_folder_holds_a_bounded_number();
    void remembered_addresses_are_bounded();
    void ipv6_counts_by_network_data();
    void ipv6_counts_by_network();
    void sweeps_count_and_expire();
    void periodic_sweeps_keep_the_counts();
};

void ServerDiskQuota::an_address_gets_a_few_an_hour()
{
    qint64 now = 1000;
    DiskQuota quota(small_limits(), [&now] { return now; });
    QCOMPARE(refusal(quota, Kind::Game, "10.0.0.1"), 0);
    QCOMPARE(refusal(quota, Kind::Game, "10.0.0.1"), 0);
    QCOMPARE(refusal(quota, Kind::Game, "10.0.0.1"), 429);
    // Games and pages are bounded apart, and other addresses are not touched.
    QCOMPARE(refusal(quota, Kind::ChatPage, "10.0.0.1"), 0);
    QCOMPARE(refusal(quota, Kind::Game, "10.0.0.2"), 0);
    now += 99;
    QCOMPARE(refusal(quota, Kind::Game, "10.0.0.1"), 429);
    now += 1;
    QCOMPARE(refusal(quota, Kind::Game, "10.0.0.1"), 0);
    QCOMPARE(quota.count(Kind::Game), qint64(4));
    // No bound per address, when so set.
    quota.set_per_address(0);
    QCOMPARE(refusal(quota, Kind::Game, "10.0.0.1"), 0);
}

void ServerDiskQuota::the_folder_holds_a_bounded_number()
{
    DiskQuota quota(small_limits(), [] { return 0; });
    quota.set_counts(4, 5);
    QCOMPARE(refusal(quota, Kind::ChatPage, "10.0.0.1"), 507);
    QCOMPARE(refusal(quota, Kind::Game, "10.0.0.1"), 0);
    QCOMPARE(refusal(quota, Kind::Game, "10.0.0.2"), 507);
    // A sweep that removed games makes room again.
    quota.set_counts(3, 0);
    QCOMPARE(refusal(quota, Kind::Game, "10.0.0.2"), 0);
    QCOMPARE(refusal(quota, Kind::ChatPage, "10.0.0.2"), 0);
}

void ServerDiskQuota::remembered_addresses_are_bounded()
{
    qint64 now = 0;
    DiskQuota::Limits limits = small_limits();
    limits.maxGames = 1000;
    DiskQuota quota(limits, [&now] { return now; });
    for (const char* address : {"10.0.0.1", "10.0.0.2", "10.0.0.3"})
        QCOMPARE(refusal(quota, Kind::Game, address), 0);
    // A fourth address would take memory beyond the bound: refused until a window has passed, while the
    // known ones carry on.
    now = 50;
    QCOMPARE(refusal(quota, Kind::Game, "10.0.0.4"), 429);
    QCOMPARE(refusal(quota, Kind::Game, "10.0.0.1"), 0);
    now = 100;
    QCOMPARE(refusal(quota, Kind::Game, "10.0.0.4"), 0);
}

void ServerDiskQuota::ipv6_counts_by_network_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("same");
    QTest::newRow("same /64") << QStringLiteral("2001:db8:1:2::1") << QStringLiteral("2001:db8:1:2:ffff::9")
                              << true;
    QTest::newRow("next /64") << QStringLiteral("2001:db8:1:2::1") << QStringLiteral("2001:db8:1:3::1")
                              << false;
    QTest::newRow("IPv4 mapped") << QStringLiteral("::ffff:10.0.0.1") << QStringLiteral("::ffff:10.0.0.2")
                                 << false;
    QTest::newRow("IPv4") << QStringLiteral("10.0.0.1") << QStringLiteral("10.0.0.2") << false;
}

void ServerDiskQuota::ipv6_counts_by_network()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, same);
    QCOMPARE(quota_key(first) == quota_key(second), same);
}

void ServerDiskQuota::sweeps_count_and_expire()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const DataFolder folder(dir.path());
    QVERIFY(folder.prepare());
    QVERIFY(make_file(folder.file("internet/two/AAAA0001.inf"), 10));
    QVERIFY(make_file(folder.file("internet/two/AAAA0001KEY.html"), 10));
    QVERIFY(make_file(folder.file("internet/two/AAAA0002.inf"), 1));
    QVERIFY(make_file(folder.file("vembo/two/BBBB0001XYZ.html"), 1));
    QVERIFY(make_file(folder.file("internet/one/records.dat"), 10));
    QVERIFY(make_file(folder.file("internet/two/notes.txt"), 10));

    GameCount count = sweep_games(folder, std::nullopt);
    QCOMPARE(count.games, qint64(2));
    QCOMPARE(count.pages, qint64(2));
    QCOMPARE(count.expired, qint64(0));
    count = sweep_games(folder, ::time(nullptr) - 5 * 24 * 3600);
    QCOMPARE(count.games, qint64(1));
    QCOMPARE(count.pages, qint64(1));
    QCOMPARE(count.expired, qint64(2));
    QVERIFY(!QFile::exists(folder.file("internet/two/AAAA0001.inf")));
    QVERIFY(!QFile::exists(folder.file("internet/two/AAAA0001KEY.html")));
    QVERIFY(QFile::exists(folder.file("internet/one/records.dat")));
    QVERIFY(QFile::exists(folder.file("internet/two/notes.txt")));
}

void ServerDiskQuota::periodic_sweeps_keep_the_counts()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const DataFolder folder(dir.path());
    QVERIFY(folder.prepare());
    QVERIFY(make_file(folder.file("internet/two/AAAA0001.inf"), 0));
    DiskQuota quota;
    StateFiles states(folder);
    GameExpiry expiry(folder, states, quota, 30, std::chrono::seconds(1));
    QCOMPARE(expiry.sweep().games, qint64(1));
    QCOMPARE(quota.count(Kind::Game), qint64(1));
    expiry.start();
    // A game left alone too long while the server runs goes at a later sweep.
    QVERIFY(make_file(folder.file("internet/two/AAAA0001.inf"), 31));
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(folder.file("internet/two/AAAA0001.inf")), 60000);
    QTRY_COMPARE(quota.count(Kind::Game), qint64(0));
    expiry.stop();
    // Stopping a sweeper that waits an hour returns at once (the test would time out otherwise).
    GameExpiry idle(folder, states, quota, 30);
    idle.start();
    idle.stop();
}

QTEST_GUILESS_MAIN(ServerDiskQuota)
#include "test_server_disk_quota.moc"
