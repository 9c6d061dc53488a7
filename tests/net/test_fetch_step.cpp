// The fetch step every request goes through: cancel first (or not), skip when busy, never nest.
#include "../support/fake_http_client.h"

#include <QTest>

using namespace trevonia;

class FetchStep : public QObject {
    Q_OBJECT
private slots:
    void running_transfer_data();
    void running_transfer();
    void a_fetch_inside_a_wait_is_refused_data();
    void a_fetch_inside_a_wait_is_refused();
};

void FetchStep::running_transfer_data()
{
    // Each row pairs a mode with whether a transfer is already running: the cancelling fetch
    // cancels once even when idle and always issues its request, while the non-cancelling one
    // issues only when idle and never cancels, so the last row expects no request and an empty
    // body.
    QTest::addColumn<bool>("cancelFirst");
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("issued");
    QTest::addColumn<int>("cancels");
    QTest::newRow("fetch, idle") << true << false << true << 1;
    QTest::newRow("fetch cancels what runs and goes") << true << true << true << 1;
    QTest::newRow("chat fetch, idle") << false << false << true << 0;
    QTest::newRow("chat fetch leaves what runs and skips") << false << true << false << 0;
}

void FetchStep::running_transfer()
{
    QFETCH(bool, cancelFirst);
    QFETCH(bool, running);
    QFETCH(bool, issued);
    QFETCH(int, cancels);
    // The client takes the guard by reference, which lets the second test read guard.busy() from
    // inside the client's own wait.
    WaitGuard guard;
    FakeHttpClient client(guard);
    // The canned body is returned only if a request is actually issued; a skipped fetch must come
    // back with an empty body and add nothing to client.requests.
    client.reply_text("internet/two/AB12CD34.inf", "state");
    // Marks a transfer as already in progress before the fetch is made.
    client.running = running;
    const FetchReply reply = cancelFirst
                                 ? client.fetch("internet/two/AB12CD34.inf", FetchMode::Text)
                                 : client.fetch_without_cancel("internet/two/AB12CD34.inf", FetchMode::Text);
    QCOMPARE(reply.issued(), issued);
    QCOMPARE(reply.body, issued ? QStringLiteral("state") : QString());
    QCOMPARE(client.requests.size(), issued ? 1 : 0);
    // With cancelFirst the count is 1 in both the idle and the running row, so cancelling does not
    // depend on anything running.
    QCOMPARE(client.cancels, cancels);
}

void FetchStep::a_fetch_inside_a_wait_is_refused_data()
{
    QTest::addColumn<bool>("cancelFirst");
    QTest::newRow("fetch") << true;
    QTest::newRow("chat fetch") << false;
}

void FetchStep::a_fetch_inside_a_wait_is_refused()
{
    QFETCH(bool, cancelFirst);
    WaitGuard guard;
    FakeHttpClient client(guard);
    client.reply_text("internet/two/AB12CD34.inf", "first", "Tue, 05 Mar 2024 06:07:08 GMT");
    client.reply_text("none.html", "second");
    bool busyInside = false;
    FetchReply second;
    // Preset to Done so that the later !second.issued() check proves the nested call really
    // overwrote it with a refusal.
    second.status = FetchStatus::Done;
    // The hook runs while the outer fetch waits, with the guard marked busy, and tries a nested
    // fetch of either kind.
    client.duringWait = [&] {
        busyInside = guard.busy();
        second = cancelFirst ? client.fetch("none.html", FetchMode::Text)
                             : client.fetch_without_cancel("none.html", FetchMode::Text);
    };
    const FetchReply first = client.fetch("internet/two/AB12CD34.inf", FetchMode::Text);
    QVERIFY(busyInside);
    QVERIFY(!second.issued());
    QVERIFY(second.body.isEmpty());
    QVERIFY(first.done());
    QCOMPARE(first.body, QStringLiteral("first"));
    QCOMPARE(first.lastModified, QStringLiteral("Tue, 05 Mar 2024 06:07:08 GMT"));
    // Only the outer fetch reached the client's request list; the refused inner one added nothing.
    QCOMPARE(client.requests.size(), 1);
    QCOMPARE(client.cancels, 1); // only the first fetch's own, before its wait
    QVERIFY(!guard.busy());
}

QTEST_GUILESS_MAIN(FetchStep)
#include "test_fetch_step.moc"
