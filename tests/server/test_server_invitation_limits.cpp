// The hourly budgets of invitation mail: per player code, per address and for the whole server, each
// hour counted from a key's first mail, and a bounded memory of keys.
#include "server/invitation_limits.h"

#include <QTest>

using namespace trevonia::server;

namespace {

constexpr qint64 Minute = 60 * 1000;
constexpr qint64 Hour = 60 * Minute;

} // namespace

class InvitationLimitsTest : public QObject {
    Q_OBJECT
private slots:
    void budgets_data();
    void budgets();
    void new_keys_never_grow_the_memory();
};

void InvitationLimitsTest::budgets_data()
{
    // Ten mails an hour; two invitations of four mails each go first, from code "A" at address "x".
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("client");
    QTest::addColumn<int>("mails");
    QTest::addColumn<qint64>("at");
    QTest::addColumn<bool>("taken");
    QTest::newRow("room left") << QStringLiteral("A") << QStringLiteral("x") << 2 << 10 * Minute << true;
    QTest::newRow("the code is full")
        << QStringLiteral("A") << QStringLiteral("y") << 3 << 10 * Minute << false;
    QTest::newRow("the address is full")
        << QStringLiteral("B") << QStringLiteral("x") << 3 << 10 * Minute << false;
    QTest::newRow("another player elsewhere")
        << QStringLiteral("B") << QStringLiteral("y") << 3 << 10 * Minute << true;
    QTest::newRow("the hour is not over")
        << QStringLiteral("A") << QStringLiteral("x") << 3 << Hour - 1 << false;
    QTest::newRow("a new hour") << QStringLiteral("A") << QStringLiteral("x") << 10 << Hour << true;
    QTest::newRow("never more than the limit at once")
        << QStringLiteral("C") << QStringLiteral("z") << 11 << 0LL << false;
}

void InvitationLimitsTest::budgets()
{
    QFETCH(QString, code);
    QFETCH(QString, client);
    QFETCH(int, mails);
    QFETCH(qint64, at);
    QFETCH(bool, taken);
    InvitationLimits limits(10);
    QVERIFY(limits.take(QStringLiteral("A"), QStringLiteral("x"), 4, 0));
    QVERIFY(limits.take(QStringLiteral("A"), QStringLiteral("x"), 4, Minute));
    QCOMPARE(limits.take(code, client, mails, at), taken);
}

void InvitationLimitsTest::new_keys_never_grow_the_memory()
{
    // A flood of made-up codes from made-up addresses: the whole server's budget holds them, and only
    // the newest keys are remembered.
    InvitationLimits limits(1, 10);
    int taken = 0;
    for (int i = 0; i < 100000; ++i)
        taken += limits.take(QString::number(i), QString::number(i), 1, 0) ? 1 : 0;
    QCOMPARE(taken, 100);
    QCOMPARE(limits.remembered(), 2 * 10 + 1);
    // An hour later everything is forgotten.
    QVERIFY(limits.take(QStringLiteral("0"), QStringLiteral("0"), 1, Hour));
    QCOMPARE(limits.remembered(), 3);
}

QTEST_GUILESS_MAIN(InvitationLimitsTest)
#include "test_server_invitation_limits.moc"
