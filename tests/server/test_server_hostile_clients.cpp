// Clients that would wear the server down, against a real trevonia-server process: endless or trickling
// requests are cut off, clients holding connections without finishing a request do not keep others
// out, and clients that never read their answers hold little of the server's memory.
#include "server_harness.h"

#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace trevonia;
using namespace trevonia::test;

namespace {

// AddressSanitizer keeps freed memory in quarantine, so the server's resident size there says nothing
// about what it holds; the memory bounds are checked in the ordinary build.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool MemoryMeasured = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool MemoryMeasured = false;
#else
constexpr bool MemoryMeasured = true;
#endif
#else
constexpr bool MemoryMeasured = true;
#endif

// A non-blocking loopback connection; a small receive buffer, so that answers it never reads pile up at
// the server rather than in the kernel.
int open_connection(quint16 port, int receiveBuffer = 0)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (receiveBuffer > 0) ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    return fd;
}

enum class Sent { All, Some, Blocked, Closed };

// Sends what the socket takes now of `bytes` from `at`.
Sent send_some(int fd, const QByteArray& bytes, qsizetype& at)
{
    const qsizetype before = at;
    while (at < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + at, size_t(bytes.size() - at), MSG_NOSIGNAL);
        if (n > 0) {
            at += n;
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return at > before ? Sent::Some : Sent::Blocked;
        return Sent::Closed;
    }
    return Sent::All;
}

// Whether the server ended the connection: its answers read and dropped, then the end of the stream.
bool ended_by_server(int fd)
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n > 0) continue;
        return n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
    }
}

const QByteArray SlowStart = "GET /none.html HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";

} // namespace

class HostileClients : public QObject {
    Q_OBJECT
private slots:
    void endless_requests_are_cut_off_data();
    void endless_requests_are_cut_off();
    void slow_clients_do_not_keep_others_out();
    void clients_that_never_read_hold_little_memory();
    void idle_connections_hold_little_memory();
};

void HostileClients::endless_requests_are_cut_off_data()
{
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QByteArray>("unit"); // sent on and on
    QTest::addColumn<int>("pauseMs");     // between two units
    QTest::newRow("empty lines") << QByteArray() << QByteArray(64 * 1024, '\n').replace("\n\n", "\r\n") << 0;
    QTest::newRow("bare line feeds") << QByteArray() << QByteArray(64 * 1024, '\n') << 0;
    QTest::newRow("a header byte every 2 s") << SlowStart << QByteArray("x") << 2000;
}

void HostileClients::endless_requests_are_cut_off()
{
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, unit);
    QFETCH(int, pauseMs);
    QTemporaryDir dir;
    ServerProcess server(dir.path());
    QVERIFY2(server.start(), server.log().constData());
    QVERIFY(wait_until_idle(server.pid(), 30000));
    const qint64 before = resident_kib(server.pid());

    // Two such clients once took all of two cores and 130 MB; each is cut off within seconds now.
    int fds[2] = {open_connection(server.port()), open_connection(server.port())};
    QVERIFY(fds[0] >= 0 && fds[1] >= 0);
    qsizetype at[2] = {0, 0};
    for (int i = 0; i < 2; ++i)
        QCOMPARE(send_some(fds[i], start, at[i]), Sent::All);
    bool ended[2] = {false, false};
    qint64 peak = before;
    const QDeadlineTimer deadline(40000);
    while (!(ended[0] && ended[1]) && !deadline.hasExpired()) {
        for (int i = 0; i < 2; ++i) {
            if (ended[i]) continue;
            qsizetype sent = 0;
            ended[i] = send_some(fds[i], unit, sent) == Sent::Closed || ended_by_server(fds[i]);
        }
        peak = std::max(peak, resident_kib(server.pid()));
        pollfd waits[2] = {{fds[0], POLLOUT, 0}, {fds[1], POLLOUT, 0}};
        if (pauseMs > 0)
            QThread::msleep(pauseMs);
        else
            ::poll(waits, 2, 100);
    }
    ::close(fds[0]);
    ::close(fds[1]);
    qInfo("server RSS %lld KiB before, %lld KiB at most", before, peak);
    QVERIFY2(ended[0] && ended[1], "the server kept reading an endless request");
    if (MemoryMeasured)
        QVERIFY2(peak - before < 32 * 1024, qPrintable(QStringLiteral("%1 → %2 KiB").arg(before).arg(peak)));
    QCOMPARE(server.get("/none.html").status, 200);
    QVERIFY(server.stop());
}

void HostileClients::slow_clients_do_not_keep_others_out()
{
    QTemporaryDir dir;
    ServerProcess server(dir.path());
    // Few descriptors, so that a few hundred slow clients would take them all.
    server.set_descriptor_limit(256);
    QVERIFY2(server.start(), server.log().constData());

    // Slow clients trickle a byte of their request every 2 s, and come back as soon as they are cut off.
    constexpr int SlowClients = 300;
    std::atomic<bool> stop{false};
    std::atomic<int> rounds{0};
    std::thread slow([&] {
        std::vector<int> fds(SlowClients, -1);
        while (!stop) {
            for (int& fd : fds) {
                qsizetype at = 0;
                if (fd >= 0 && (send_some(fd, "x", at) == Sent::Closed || ended_by_server(fd))) {
                    ::close(fd);
                    fd = -1;
                }
                if (fd < 0 && (fd = open_connection(server.port())) >= 0) {
                    at = 0;
                    send_some(fd, SlowStart, at);
                }
            }
            ++rounds;
            for (int i = 0; i < 20 && !stop; ++i)
                QThread::msleep(100);
        }
        for (int fd : fds)
            if (fd >= 0) ::close(fd);
    });
    // Every slow client is connected, or waiting to be, before the first normal one comes.
    const QDeadlineTimer started(60000);
    while (rounds < 2 && !started.hasExpired())
        QThread::msleep(50);
    // Normal clients one after another, while the slow ones go on.
    QList<int> statuses;
    for (int i = 0; i < 5 && (statuses.isEmpty() || statuses.last() == 200); ++i)
        statuses.append(server.get("/none.html").status);
    stop = true;
    slow.join();
    QCOMPARE(statuses, (QList<int>{200, 200, 200, 200, 200}));
    QVERIFY(server.stop());
}

void HostileClients::clients_that_never_read_hold_little_memory()
{
    QTemporaryDir dir;
    ServerProcess server(dir.path());
    QVERIFY2(server.start(), server.log().constData());
    SampleState sample;
    sample.gameType = 5;
    sample.chatKey = QStringLiteral("KEY1");
    QCOMPARE(server.get("/info.php?Code=" + code_escaped(state_text(sample))).status, 200);
    QVERIFY(wait_until_idle(server.pid(), 30000));
    const qint64 before = resident_kib(server.pid());

    // Each client asks for the same state file thousands of times and never reads an answer: megabytes of
    // answers each, were they all kept.
    constexpr int Clients = 200;
    QByteArray requests;
    for (int i = 0; i < 8000; ++i)
        requests += "GET /internet/two/AB12CD34.inf HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    std::vector<int> fds;
    std::vector<qsizetype> at(Clients, 0);
    for (int i = 0; i < Clients; ++i) {
        fds.push_back(open_connection(server.port(), 4096));
        QVERIFY(fds.back() >= 0);
    }
    // Until every client has sent all, or the server takes no more from any of them and has nothing
    // left to do.
    qint64 peak = before;
    const QDeadlineTimer deadline(120000);
    for (bool stalled = false; !deadline.hasExpired();) {
        bool progress = false;
        bool pending = false;
        for (int i = 0; i < Clients; ++i) {
            if (at[i] == requests.size()) continue;
            const Sent sent = send_some(fds[i], requests, at[i]);
            progress = progress || sent == Sent::Some || sent == Sent::All;
            pending = pending || sent == Sent::Some || sent == Sent::Blocked;
        }
        peak = std::max(peak, resident_kib(server.pid()));
        if (!pending) break;
        if (progress) {
            stalled = false;
            continue;
        }
        if (stalled) break;
        QVERIFY(wait_until_idle(server.pid(), 60000));
        stalled = true;
    }
    QVERIFY(wait_until_idle(server.pid(), 60000));
    peak = std::max(peak, resident_kib(server.pid()));
    for (int fd : fds)
        ::close(fd);
    qInfo("server RSS %lld KiB before, %lld KiB at most", before, peak);
    if (MemoryMeasured)
        QVERIFY2(peak - before < 64 * 1024, qPrintable(QStringLiteral("%1 → %2 KiB").arg(before).arg(peak)));
    QCOMPARE(server.get("/none.html").status, 200);
    QVERIFY(server.stop());
}

void HostileClients::idle_connections_hold_little_memory()
{
    QTemporaryDir dir;
    ServerProcess server(dir.path());
    QVERIFY2(server.start(), server.log().constData());
    QCOMPARE(server.get("/none.html").status, 200);
    QVERIFY(wait_until_idle(server.pid(), 30000));
    const qint64 before = resident_kib(server.pid());

    // Thousands of players' games between two polls: one request on each connection, then nothing. All at
    // once, so that they are all still open when the memory is measured.
    constexpr int Clients = 2000;
    const QByteArray request = "GET /none.html HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    std::vector<int> fds;
    for (int i = 0; i < Clients; ++i) {
        fds.push_back(open_connection(server.port()));
        QVERIFY(fds.back() >= 0);
        qsizetype at = 0;
        QCOMPARE(send_some(fds.back(), request, at), Sent::All);
    }
    std::vector<QByteArray> answers(Clients);
    int answered = 0;
    const QDeadlineTimer deadline(60000);
    while (answered < Clients && !deadline.hasExpired()) {
        std::vector<pollfd> waiting;
        for (int i = 0; i < Clients; ++i)
            if (!answers[size_t(i)].endsWith("</html>\n")) waiting.push_back({fds[size_t(i)], POLLIN, 0});
        QVERIFY(::poll(waiting.data(), waiting.size(), 1000) >= 0);
        for (const pollfd& p : waiting) {
            if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const size_t i = size_t(std::find(fds.begin(), fds.end(), p.fd) - fds.begin());
            char buffer[4096];
            const ssize_t n = ::recv(p.fd, buffer, sizeof buffer, 0);
            QVERIFY2(n > 0, "the server closed an idle connection too soon");
            answers[i].append(buffer, n);
            if (answers[i].endsWith("</html>\n")) ++answered;
        }
    }
    QCOMPARE(answered, Clients);
    const qint64 held = resident_kib(server.pid());
    // Still open: the server had not given up on any of them when its memory was read.
    for (int fd : fds) {
        char byte;
        QVERIFY(::recv(fd, &byte, 1, MSG_DONTWAIT) < 0 && errno == EAGAIN);
        ::close(fd);
    }
    const qint64 perConnection = (held - before) * 1024 / Clients;
    qInfo("server RSS %lld KiB before, %lld KiB with %d idle connections: %lld bytes each", before, held,
          Clients, perConnection);
    // A buffer kept for each idle connection would be many kilobytes each.
    if (MemoryMeasured) QVERIFY2(perConnection < 4096, qPrintable(QString::number(perConnection)));
    QVERIFY(server.stop());
}

QTEST_GUILESS_MAIN(HostileClients)
#include "test_server_hostile_clients.moc"
