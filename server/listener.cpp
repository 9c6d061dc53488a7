#include "server/listener.h"

#include <algorithm>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace trevonia::server {

namespace {

int bound_port(int fd)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return -1;
    if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
    return -1;
}

int listen_on(const addrinfo& info, int port)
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
    if (::setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one) != 0 ||
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), info.ai_addrlen) != 0 ||
        ::listen(fd, SOMAXCONN) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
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
    for (const addrinfo* info = found; info && result.fds.empty(); info = info->ai_next) {
        const int first = listen_on(*info, port);
        if (first < 0) continue;
        result.port = bound_port(first);
        result.fds.push_back(first);
        // The others join the port the first one took.
        while (int(result.fds.size()) < count) {
            const int fd = listen_on(*info, result.port);
            if (fd < 0) break;
            result.fds.push_back(fd);
        }
        if (int(result.fds.size()) < count || result.port <= 0) {
            for (int fd : result.fds)
                ::close(fd);
            result.fds.clear();
        }
    }
    ::freeaddrinfo(found);
    return result;
}

} // namespace trevonia::server
