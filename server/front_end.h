#pragma once
// One event loop's share of the HTTP server: accepts on its own listening socket, keeps the number of
// connections under the cap, owns the loop's file cache, and hands sessions what they need.
#include "server/public_file_cache.h"
#include "server/reply.h"
#include "server/services.h"
#include "server/worker_pool.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace trevonia::server {

class Session;

// Connections open in the whole process, and how many may be: every one holds a descriptor, and the
// files, the database and the mail need some left over.
struct ConnectionCount {
    explicit ConnectionCount(int cap) : cap(cap) {}
    const int cap;
    std::atomic<int> open{0};
};

class FrontEnd {
public:
    // Account requests hash passwords for a long while: they have threads of their own, so that uploads
    // never wait behind them.
    FrontEnd(boost::asio::io_context& loop, int listenFd, WorkerPool& writers, WorkerPool& accounts,
             Services& services, std::shared_ptr<ConnectionCount> count);
    ~FrontEnd();
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    bool start();
    // Loop thread, when the server stops: new connections are refused, then the open ones closed.
    void stop_accepting();
    void close_all();

    boost::asio::io_context& loop() { return loop_; }
    PublicFileCache& files() { return files_; }
    WorkerPool& writers() { return writers_; }
    WorkerPool& accounts() { return accounts_; }
    Services& services() { return services_; }
    // Any thread: `reply` goes to `session` on this loop. The answers a flush of the journal or a busy
    // worker makes go over in batches, each batch one wake-up of the loop instead of one per answer.
    void answer(std::shared_ptr<Session> session, Reply reply);

private:
    void accept();
    void accepted(boost::system::error_code error, boost::asio::ip::tcp::socket socket);
    bool shed_one();
    bool make_room();
    void deliver_answers();

    boost::asio::io_context& loop_;
    boost::asio::ip::tcp::acceptor acceptor_;
    int listenFd_;
    WorkerPool& writers_;
    WorkerPool& accounts_;
    Services& services_;
    PublicFileCache files_;
    std::shared_ptr<ConnectionCount> count_;
    // Kept open to be given up when descriptors run out, so that the connection waiting can be accepted
    // and closed instead of waking the loop again and again.
    int spare_ = -1;
    // Waits a moment before accepting again when even the spare could not help.
    boost::asio::steady_timer pause_;
    std::vector<std::weak_ptr<Session>> sessions_;
    std::mutex answersMutex_;
    std::vector<std::pair<std::shared_ptr<Session>, Reply>> answers_;
    std::vector<std::pair<std::shared_ptr<Session>, Reply>> delivering_; // the loop's, reused
};

} // namespace trevonia::server
