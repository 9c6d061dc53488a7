#pragma once
// One event loop's share of the HTTP server: accepts on its own listening socket, owns the connections,
// answers file GETs on the loop and hands the other requests to the worker pools.
#include "server/connection.h"
#include "server/event_loop.h"
#include "server/public_file_cache.h"
#include "server/reply.h"
#include "server/services.h"
#include "server/worker_pool.h"

#include <memory>
#include <unordered_map>

namespace trevonia::server {

class FrontEnd final : public Connection::Owner, public EventLoop::Watcher {
public:
    // Account requests hash passwords for a long while: they have threads of their own, so that uploads
    // never wait behind them.
    FrontEnd(EventLoop& loop, int listenFd, WorkerPool& writers, WorkerPool& accounts, Services& services);
    ~FrontEnd();
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    bool start();
    // Loop thread, when the server stops: new connections are refused, then the open ones closed.
    void stop_accepting();
    void close_all();

    void handle(Connection& conn, const HttpRequest& request) override;
    void closed(Connection& conn) override;
    void on_event(uint32_t events) override; // the listening socket

private:
    void deliver(Connection* conn, const Reply& reply);
    void tick(time_t now);
    void watch_listener(bool on);

    EventLoop& loop_;
    int listen_;
    bool accepting_ = true;
    WorkerPool& writers_;
    WorkerPool& accounts_;
    Services& services_;
    PublicFileCache files_;
    DateHeader date_;
    const Reply notFound_ = error_page(404, "Немає такого файлу.");
    std::unordered_map<Connection*, std::unique_ptr<Connection>> connections_;
};

} // namespace trevonia::server
