#include "server/http_server.h"

#include "server/folder_lock.h"
#include "server/front_end.h"
#include "server/game_expiry.h"
#include "server/listener.h"
#include "server/log.h"
#include "server/password_hash.h"
#include "server/services.h"
#include "server/worker_pool.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <memory>
#include <pthread.h>
#include <sys/resource.h>
#include <thread>

namespace trevonia::server {

namespace {

// Most connections held at once; past it a connection is closed as soon as it comes.
constexpr int MaxConnections = 20000;
// Descriptors kept back for everything but connections: the database, logs, mail, the spare each loop
// keeps, the loops' own. The file caches take their eighth each on top (public_file_cache.cpp).
constexpr int ReservedDescriptors = 64;
// Account requests hash passwords two at a time. Those waiting for them are as many as get done within
// about a second at the pace hashes take now (one Argon2id check takes about 70 ms on an idle core
// here: 25 waiting), so that an honest check never waits much longer behind a flood; past them a
// request is refused at once. One client holds at most two places, and a few are always left for the
// others, however slow the machine.
constexpr int AccountThreads = 2;
constexpr size_t MaxAccountsWaitingPerClient = 2;
size_t accounts_waiting_bound()
{
    const double hash = std::max<double>(1, double(recent_hash_time().count())) / 1e6;
    // The last of them starts once the ones running and those ahead of it are done, then takes its own.
    const double fits = AccountThreads * (1.0 / hash - 1.0) - 1.0;
    return size_t(std::clamp(fits, 4.0, 32.0));
}

// Every connection and every cached file holds a descriptor; the usual soft limit of 1024 is too few.
// The connection cap: whatever the limit, connections never take the descriptors the rest needs.
int raise_descriptor_limit(int loops)
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
        ::getrlimit(RLIMIT_NOFILE, &limit);
    }
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > rlim_t(1) << 30) return MaxConnections;
    const long descriptors = long(limit.rlim_cur);
    const long cached = std::min<long>(2048, descriptors / 8) * loops;
    return int(std::clamp<long>(descriptors - cached - ReservedDescriptors, 0, MaxConnections));
}

} // namespace

int run_server(const Options& options)
{
    // Signals are taken by this thread only, which stops the server in order. Threads started later
    // inherit the mask, and a signal that came before the wait below is still pending then.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    // A file that outgrows the size limit fails its write, as on a full disk, instead of ending the server.
    std::signal(SIGXFSZ, SIG_IGN);

    // One loop per core: a loop never blocks, so more would only take turns.
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    const int loopCount = cores;
    const std::string host = options.host.toStdString();
    const QString address = QStringLiteral("%1:%2").arg(options.host).arg(options.port);
    // The address first: a server refused it leaves the data folder as it found it.
    const Listeners listeners = open_listeners(host, options.port, loopCount);
    if (listeners.fds.empty()) {
        log_line(listeners.inUse ? QStringLiteral("%1 is already in use").arg(address)
                                 : QStringLiteral("cannot listen on %1").arg(address));
        return 1;
    }
    // Held until everything that writes the folder, the database included, has closed.
    FolderLock folderLock;
    const DataFolder folder(options.dataDir);
    switch (folderLock.lock(folder)) {
    case FolderLock::Result::Locked:
        break;
    case FolderLock::Result::Busy: {
        const qint64 holder = FolderLock::holder(folder);
        log_line(
            QStringLiteral("the data folder %1 is already in use by another server%2")
                .arg(folder.root(), holder > 0 ? QStringLiteral(" (process %1)").arg(holder) : QString()));
        return 1;
    }
    case FolderLock::Result::Failed:
        log_line(QStringLiteral("cannot lock the data folder %1").arg(folder.root()));
        return 1;
    }
    if (const int leftovers = remove_leftovers(folder); leftovers > 0)
        log_line(QStringLiteral("removed %1 unfinished writes of an earlier run").arg(leftovers));
    Services services(options.dataDir);
    // Uploads and chat lines hardly wait for the disk, so a thread per core keeps them going; more only
    // contend for the same locks. Password hashing runs two at a time (password_hash.cpp).
    WorkerPool writers(options.threads > 0 ? options.threads : std::max(2, cores));
    WorkerPool accounts(AccountThreads, accounts_waiting_bound, MaxAccountsWaitingPerClient);
    if (!services.open(options)) return 1;
    // The first sweep before serving: the quota starts from the true counts.
    GameExpiry expiry(services.folder, services.stateFiles, services.quota, options.expireDays);
    expiry.sweep();
    expiry.start();
    const auto count = std::make_shared<ConnectionCount>(raise_descriptor_limit(loopCount));
    if (count->cap < 1) {
        log_line(QStringLiteral("too few descriptors to serve connections"));
        return 1;
    }

    using Loop = boost::asio::io_context;
    using Guard = boost::asio::executor_work_guard<Loop::executor_type>;
    std::vector<std::unique_ptr<Loop>> loops;
    std::vector<Guard> guards;
    std::vector<std::unique_ptr<FrontEnd>> fronts;
    for (int fd : listeners.fds) {
        loops.push_back(std::make_unique<Loop>(1));
        guards.push_back(boost::asio::make_work_guard(*loops.back()));
        fronts.push_back(std::make_unique<FrontEnd>(*loops.back(), fd, writers, accounts, services, count));
        if (!fronts.back()->start()) {
            log_line(QStringLiteral("cannot start an event loop"));
            return 1;
        }
    }
    std::printf("listening on %s:%d\n", host.c_str(), listeners.port);
    std::fflush(stdout);
    log_line(
        QStringLiteral("serving %1 on %2:%3").arg(services.folder.root(), options.host).arg(listeners.port));

    std::atomic<bool> failed{false};
    const pthread_t mainThread = pthread_self();
    std::vector<std::thread> threads;
    for (auto& loop : loops) {
        threads.emplace_back([&failed, mainThread, loop = loop.get()] {
            try {
                loop->run();
            } catch (const std::exception& e) {
                log_line(QStringLiteral("an event loop failed: %1").arg(QString::fromLocal8Bit(e.what())));
                failed = true;
                pthread_kill(mainThread, SIGTERM);
            }
        });
    }

    int signal = 0;
    sigwait(&stopSignals, &signal);
    // First, as a relay may hold it for minutes; mail not handed over waits in the spool.
    services.mailer->stop();
    // No new connections; requests being worked on finish and are answered; then everything closes.
    for (size_t i = 0; i < loops.size(); ++i)
        boost::asio::post(*loops[i], [front = fronts[i].get()] { front->stop_accepting(); });
    expiry.stop();
    accounts.stop();
    writers.stop();
    for (size_t i = 0; i < loops.size(); ++i) {
        boost::asio::post(*loops[i], [front = fronts[i].get(), loop = loops[i].get()] {
            front->close_all();
            loop->stop();
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // Every stored state into its file, and the journal gone: the next start has nothing to replay.
    services.stateFiles.close();
    // The acceptors before their loops; the sessions go with the loops' pending work.
    fronts.clear();
    guards.clear();
    loops.clear();
    log_line(QStringLiteral("stopped"));
    return failed ? 1 : 0;
}

} // namespace trevonia::server
