#pragma once
// The listening sockets: one per event loop on the same address and port (SO_REUSEPORT), so the kernel
// spreads new connections over the loops without a thread handing them out.
#include <string>
#include <vector>

namespace trevonia::server {

struct Listeners {
    std::vector<int> fds; // empty when the address could not be taken
    int port = 0;         // the port taken, a free one when 0 was asked for
};

// Non-blocking sockets listening with the longest backlog the system allows, so that a burst of clients
// connecting at once is not met with dropped handshakes.
Listeners open_listeners(const std::string& host, int port, int count);

} // namespace trevonia::server
