#include "server/front_end.h"

#include "server/log.h"

#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace trevonia::server {

FrontEnd::FrontEnd(EventLoop& loop, int listenFd, WorkerPool& writers, WorkerPool& accounts,
                   Services& services)
    : loop_(loop), listen_(listenFd), writers_(writers), accounts_(accounts), services_(services),
      files_(services.folder)
{
}

FrontEnd::~FrontEnd()
{
    if (listen_ >= 0) ::close(listen_);
}

bool FrontEnd::start()
{
    loop_.on_tick([this](time_t now) { tick(now); });
    return loop_.add(listen_, EPOLLIN, this);
}

void FrontEnd::stop_accepting()
{
    if (listen_ < 0) return;
    ::close(listen_);
    listen_ = -1;
}

void FrontEnd::close_all()
{
    for (auto& [raw, conn] : connections_)
        conn->close();
}

void FrontEnd::watch_listener(bool on)
{
    if (listen_ < 0 || accepting_ == on) return;
    accepting_ = on;
    loop_.modify(listen_, on ? uint32_t(EPOLLIN) : 0u, this);
}

void FrontEnd::on_event(uint32_t)
{
    if (listen_ < 0) return;
    // A bounded batch, so that a flood of new connections does not starve the open ones.
    for (int i = 0; i < 64; ++i) {
        const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // Out of descriptors: the pending connection would wake the loop again at once.
                log_line(QStringLiteral("cannot accept a connection: out of descriptors"));
                watch_listener(false);
            }
            return;
        }
        // Answers go out whole in one write; waiting to merge them would only add latency.
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        auto conn = std::make_unique<Connection>(fd, loop_, *this, date_);
        if (!conn->start()) continue;
        Connection* raw = conn.get();
        connections_.emplace(raw, std::move(conn));
    }
}

void FrontEnd::handle(Connection& conn, const HttpRequest& request)
{
    if (request.method != "GET" && request.method != "HEAD") {
        static const Reply onlyGet = error_page(405, "Лише GET.");
        conn.answer(view_of(onlyGet));
        return;
    }
    if (const Service service = service_at(request.path); service != Service::None) {
        Connection* c = &conn;
        WorkerPool& pool = service == Service::Account ? accounts_ : writers_;
        const bool queued = pool.submit([this, c, service, target = request.target] {
            handle_service(services_, service, target, [this, c](const Reply& reply) {
                loop_.post([this, c, reply] { deliver(c, reply); });
            });
        });
        if (!queued) {
            static const Reply stopping = error_page(503, "Сервер зупиняється.");
            conn.answer(view_of(stopping));
        }
        return;
    }
    const std::optional<ServedFile> file = files_.find(request.path);
    if (!file) {
        conn.answer(view_of(notFound_));
        return;
    }
    conn.answer(ResponseView{200, file->contentType, file->body, file->modified});
}

void FrontEnd::deliver(Connection* conn, const Reply& reply)
{
    if (!conn->open()) {
        // The client left while the answer was being made: nothing refers to the connection now.
        connections_.erase(conn);
        return;
    }
    conn->answer(view_of(reply));
}

void FrontEnd::closed(Connection& conn)
{
    // One still owed an answer is freed when the answer comes; the others once this batch of events is
    // handled, as a later event of the batch may still name them.
    if (conn.awaiting()) return;
    Connection* c = &conn;
    loop_.after_events([this, c] { connections_.erase(c); });
}

void FrontEnd::tick(time_t now)
{
    watch_listener(true);
    for (auto& [raw, conn] : connections_)
        if (conn->open() && conn->idle_too_long(now)) conn->close();
}

} // namespace trevonia::server
