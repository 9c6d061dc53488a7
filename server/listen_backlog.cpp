/*
 * Scans this process's file descriptors for a listening socket bound to `port`, IPv4 or IPv6, and
 * calls listen again on the first one found with the system's largest backlog.
 */
#include "server/listen_backlog.h"

#include <netinet/in.h>
#include <sys/socket.h>

namespace trevonia::server {

bool widen_listen_backlog(int port) {
    // Descriptors 0 to 2 are the standard streams. Only numbers below 1024 are tried, so a socket
    // numbered higher is never found.
    for (int fd = 3; fd < 1024; ++fd) {
        int listening = 0;
        socklen_t size = sizeof listening;
        if (::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) != 0 || !listening) continue;
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) continue;
        int bound = -1;
        if (address.ss_family == AF_INET) bound = ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
        if (address.ss_family == AF_INET6)
            bound = ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
        // Listening again on a listening socket only changes its backlog.
        if (bound == port) return ::listen(fd, SOMAXCONN) == 0;
    }
    return false;
}

} // namespace trevonia::server
