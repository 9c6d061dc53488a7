// The slowing of password guesses, on a clock the test moves: when it starts, how it grows, where it
// stops, what it forgets, and that a flood of new logins or addresses cannot grow it without limit.
#include "server/password_backoff.h"

#include <QTest>

using namespace trevonia::server;
using namespace std::chrono_literals;
using Clock = PasswordBackoff::Clock;

namespace {

BackoffLimits small_limits()
{
    BackoffLimits limits;
    limits.freePerLogin = 3;
    limits.freePerAddress = 5;
    limits.first = 2s;
    limits.longest = 20s;
    limits.forget = 10min;
    limits.keys = 100;
    return limits;
}

qint64 seconds(Clock::duration d)
{
    return std::chrono::ceil<std::chrono::seconds>(d).count();
}

} // namespace

class PasswordBackoffTest : public QObject {
    Q_OBJECT
private slots:
    void waits_grow_with_failures_data();
    void waits_grow_with_failures();
    void login_and_address_count_apart();
    void right_password_clears_only_the_login();
    void old_failures_are_forgotten();
    void a_flood_of_keys_stays_bounded();
};

void PasswordBackoffTest::waits_grow_with_failures_data()
{
    QTest::addColumn<int>("failures");
    QTest::addColumn<int>("wait");
    QTest::newRow("free ones") << 2 << 0;
    QTest::newRow("last free one starts it") << 3 << 2;
    QTest::newRow("doubled") << 4 << 4;
    QTest::newRow("doubled again") << 5 << 8;
    QTest::newRow("at the cap") << 7 << 20;
    QTest::newRow("stays at the cap") << 500 << 20;
}

void PasswordBackoffTest::waits_grow_with_failures()
{
    QFETCH(int, failures);
    QFETCH(int, wait);
    PasswordBackoff backoff(small_limits());
    const Clock::time_point start{};
    // Each failure comes in just as the previous wait ends, so every one is counted.
    Clock::time_point now = start;
    for (int i = 0; i < failures; ++i) {
        now += backoff.wait(QStringLiteral("olena"), QString::number(i), now);
        backoff.failed(QStringLiteral("olena"), QString::number(i), now);
    }
    QCOMPARE(seconds(backoff.wait(QStringLiteral("olena"), QStringLiteral("elsewhere"), now)), qint64(wait));
    // It ends when it says.
    QCOMPARE(seconds(backoff.wait(QStringLiteral("olena"), QStringLiteral("elsewhere"), now + 1s * wait)), 0);
}

void PasswordBackoffTest::login_and_address_count_apart()
{
    PasswordBackoff backoff(small_limits());
    const Clock::time_point now{};
    const QString address = QStringLiteral("192.0.2.1");
    // Two guesses at each of three logins: no login reaches its limit, the address reaches its own.
    for (const char* login : {"a", "b", "c"}) {
        for (int i = 0; i < 2; ++i)
            backoff.failed(QString::fromLatin1(login), address, now);
    }
    QVERIFY(backoff.wait(QStringLiteral("a"), QStringLiteral("192.0.2.2"), now) == Clock::duration::zero());
    QVERIFY(backoff.wait(QStringLiteral("d"), address, now) > Clock::duration::zero());
}

void PasswordBackoffTest::right_password_clears_only_the_login()
{
    PasswordBackoff backoff(small_limits());
    const Clock::time_point now{};
    const QString address = QStringLiteral("192.0.2.1");
    for (int i = 0; i < 5; ++i)
        backoff.failed(QStringLiteral("olena"), address, now);
    backoff.succeeded(QStringLiteral("olena"));
    QVERIFY(backoff.wait(QStringLiteral("olena"), QStringLiteral("192.0.2.2"), now) ==
            Clock::duration::zero());
    QVERIFY(backoff.wait(QStringLiteral("olena"), address, now) > Clock::duration::zero());
}

void PasswordBackoffTest::old_failures_are_forgotten()
{
    PasswordBackoff backoff(small_limits());
    const Clock::time_point start{};
    for (int i = 0; i < 3; ++i)
        backoff.failed(QStringLiteral("olena"), QStringLiteral("x"), start);
    // Long after, one more mistake is one of the free ones again.
    const Clock::time_point later = start + 11min;
    backoff.failed(QStringLiteral("olena"), QStringLiteral("x"), later);
    QVERIFY(backoff.wait(QStringLiteral("olena"), QStringLiteral("x"), later) == Clock::duration::zero());
}

void PasswordBackoffTest::a_flood_of_keys_stays_bounded()
{
    PasswordBackoff backoff(small_limits());
    const Clock::time_point now{};
    for (int i = 0; i < 10000; ++i)
        backoff.failed(QStringLiteral("login%1").arg(i),
                       QStringLiteral("10.0.%1.%2").arg(i / 256).arg(i % 256), now);
    QCOMPARE(backoff.size(), size_t(200));
    // The most recent ones are still counted.
    for (int i = 0; i < 2; ++i)
        backoff.failed(QStringLiteral("login9999"), QStringLiteral("y"), now);
    QVERIFY(backoff.wait(QStringLiteral("login9999"), QStringLiteral("z"), now) > Clock::duration::zero());
}

QTEST_GUILESS_MAIN(PasswordBackoffTest)
#include "test_password_backoff.moc"
