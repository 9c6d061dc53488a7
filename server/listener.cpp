#include "server/listener.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace trevonia::server {

namespace {

enum class Outcome { Listening, InUse, Failed };

int bound_port(int fd)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return -1;
    if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
    return -1;
}

// A socket bound to the address of `info` and `port`, or -1 with errno set. SO_REUSEADDR always, so that
// the connections of a server that just ended do not keep the next one off. Only the loops' own sockets
// share the port: a socket without SO_REUSEPORT cannot be bound while another process listens there,
// yet it lets our loops bind beside it as long as it does not listen itself.
int bound_socket(const addrinfo& info, int port, bool shared)
{
    const int fd =
        ::socket(info.ai_family, info.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, info.ai_protocol);
    if (fd < 0) return -1;
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_storage address{};
    std::copy_n(reinterpret_cast<const char*>(info.ai_addr), info.ai_addrlen,
                reinterpret_cast<char*>(&address));
    if (info.ai_family == AF_INET) reinterpret_cast<sockaddr_in*>(&address)->sin_port = htons(uint16_t(port));
    if (info.ai_family == AF_INET6)
        reinterpret_cast<sockaddr_in6*>(&address)->sin6_port = htons(uint16_t(port));
    if ((shared && ::setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one) != 0) ||
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), info.ai_addrlen) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// Two servers starting at once could both find the port free before either listens, and then share it.
// Starts on one port take turns by holding a name in the abstract socket namespace, which belongs to the
// network namespace as the port does and goes with the process however it ends.
class StartTurn {
public:
    explicit StartTurn(int port)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string name = "trevonia-server-start:" + std::to_string(port);
        std::copy(name.begin(), name.end(), address.sun_path + 1); // sun_path[0] == 0: abstract
        const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
        // A start holds its turn for a few milliseconds; one that stays longer is stuck.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            if (fd_ < 0) return;
            if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) == 0) return;
            const int error = errno;
            ::close(fd_);
            fd_ = -1;
            if (error != EADDRINUSE || std::chrono::steady_clock::now() > deadline) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~StartTurn()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    StartTurn(const StartTurn&) = delete;
    StartTurn& operator=(const StartTurn&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

Outcome listen_on(const addrinfo& info, int port, int count, Listeners& result)
{
    // A port of 0 is chosen by the kernel first; the socket keeps it while the turn is awaited.
    int picked = -1;
    if (port == 0) {
        picked = bound_socket(info, 0, false);
        if (picked < 0) return Outcome::Failed;
        port = bound_port(picked);
    }
    std::vector<int> fds;
    int guard = -1;
    auto finish = [&](Outcome outcome) {
        if (picked >= 0) ::close(picked);
        if (outcome == Outcome::Listening) {
            result.fds.swap(fds);
            result.guard = guard;
            result.port = port;
            return outcome;
        }
        if (guard >= 0) ::close(guard);
        for (int fd : fds)
            ::close(fd);
        return outcome;
    };
    if (port <= 0) return finish(Outcome::Failed);
    const StartTurn turn(port);
    if (!turn.held()) return finish(Outcome::InUse);
    guard = bound_socket(info, port, false);
    if (guard < 0) return finish(errno == EADDRINUSE ? Outcome::InUse : Outcome::Failed);
    while (int(fds.size()) < count) {
        const int fd = bound_socket(info, port, true);
        if (fd < 0) return finish(errno == EADDRINUSE ? Outcome::InUse : Outcome::Failed);
        fds.push_back(fd);
        if (::listen(fd, SOMAXCONN) != 0) return finish(Outcome::Failed);
    }
    return finish(Outcome::Listening);
}

} // namespace

Listeners open_listeners(const std::string& host, int port, int count)
{
    std::string name = host;
    if (name.size() > 2 && name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    if (::getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0) return {};
    Listeners result;
    // A name may stand for several addresses. One another process holds stops the start rather than
    // trying the next: clients reaching the name by that address would land on the other process.
    for (const addrinfo* info = found; info; info = info->ai_next) {
        const Outcome outcome = listen_on(*info, port, count, result);
        if (outcome == Outcome::Listening) break;
        if (outcome == Outcome::InUse) {
            result.inUse = true;
            break;
        }
    }
    ::freeaddrinfo(found);
    return result;
}

} // namespace trevonia::server
