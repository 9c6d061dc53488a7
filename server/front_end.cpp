#include "server/front_end.h"

#include "server/http_session.h"
#include "server/log.h"

#include <boost/asio/post.hpp>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace trevonia::server {

namespace net = boost::asio;
using net::ip::tcp;

namespace {

tcp protocol_of(int fd)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return address.ss_family == AF_INET6 ? tcp::v6() : tcp::v4();
}

} // namespace

FrontEnd::FrontEnd(net::io_context& loop, int listenFd, WorkerPool& writers, WorkerPool& accounts,
                   Services& services, std::shared_ptr<ConnectionCount> count)
    : loop_(loop), acceptor_(loop), listenFd_(listenFd), writers_(writers), accounts_(accounts),
      services_(services), files_(services.folder, services.stateFiles), count_(std::move(count)),
      spare_(::open("/dev/null", O_RDONLY | O_CLOEXEC)), pause_(loop)
{
}

FrontEnd::~FrontEnd()
{
    if (listenFd_ >= 0) ::close(listenFd_);
    if (spare_ >= 0) ::close(spare_);
}

bool FrontEnd::start()
{
    boost::system::error_code error;
    acceptor_.assign(protocol_of(listenFd_), listenFd_, error);
    if (error) return false;
    listenFd_ = -1; // the acceptor's now
    accept();
    return true;
}

void FrontEnd::stop_accepting()
{
    boost::system::error_code ignored;
    acceptor_.close(ignored);
    pause_.cancel();
}

void FrontEnd::close_all()
{
    for (const std::weak_ptr<Session>& weak : sessions_)
        if (const std::shared_ptr<Session> session = weak.lock()) session->close();
    sessions_.clear();
}

void FrontEnd::accept()
{
    if (!acceptor_.is_open()) return;
    acceptor_.async_accept(loop_, [this](boost::system::error_code error, tcp::socket socket) {
        accepted(error, std::move(socket));
    });
}

void FrontEnd::accepted(boost::system::error_code error, tcp::socket socket)
{
    if (error == net::error::operation_aborted || !acceptor_.is_open()) return;
    if (error == net::error::no_descriptors || error == net::error::no_buffer_space ||
        error == net::error::no_memory) {
        log_line(QStringLiteral("cannot accept a connection: out of descriptors"));
        if (!shed_one()) {
            pause_.expires_after(std::chrono::milliseconds(100));
            pause_.async_wait([this](boost::system::error_code waited) {
                if (!waited) accept();
            });
            return;
        }
    } else if (!error) {
        if (count_->open.load() >= count_->cap && !make_room()) {
            // Full of busy ones: the newcomer is closed at once rather than left waiting in the
            // backlog, where it would hold its place and wake the loop for nothing.
            boost::system::error_code ignored;
            socket.close(ignored);
        } else {
            auto session = std::make_shared<Session>(std::move(socket), *this, count_);
            // Forget the ones gone now and then, so the list stays about as long as the live ones.
            if (sessions_.size() >= 64 && sessions_.size() == sessions_.capacity())
                std::erase_if(sessions_, [](const std::weak_ptr<Session>& s) { return s.expired(); });
            sessions_.push_back(session);
            session->start();
        }
    }
    accept();
}

void FrontEnd::answer(std::shared_ptr<Session> session, Reply reply)
{
    bool first = false;
    {
        std::lock_guard guard(answersMutex_);
        answers_.emplace_back(std::move(session), std::move(reply));
        first = answers_.size() == 1;
    }
    // The ones after the first ride along with it.
    if (first) net::post(loop_, [this] { deliver_answers(); });
}

void FrontEnd::deliver_answers()
{
    {
        std::lock_guard guard(answersMutex_);
        delivering_.swap(answers_);
    }
    for (auto& [session, reply] : delivering_)
        session->answered(reply);
    delivering_.clear();
}

bool FrontEnd::make_room()
{
    // Clients that hold a connection without finishing a request would otherwise keep everyone else
    // out: the one that has waited longest goes. A client that sends its request at once is answered
    // long before it could be the oldest.
    std::shared_ptr<Session> oldest;
    std::chrono::steady_clock::time_point since = std::chrono::steady_clock::time_point::max();
    for (const std::weak_ptr<Session>& weak : sessions_) {
        std::shared_ptr<Session> session = weak.lock();
        if (!session) continue;
        const auto waiting = session->waiting_since();
        if (waiting && *waiting < since) {
            since = *waiting;
            oldest = std::move(session);
        }
    }
    if (!oldest) return false;
    oldest->close();
    return true;
}

bool FrontEnd::shed_one()
{
    if (spare_ < 0) spare_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (spare_ < 0) return false;
    ::close(spare_);
    const int fd = ::accept4(acceptor_.native_handle(), nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) ::close(fd);
    spare_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    return fd >= 0;
}

} // namespace trevonia::server
