#pragma once
// The listening sockets: one per event loop on the same address and port (SO_REUSEPORT), so the kernel
// spreads new connections over the loops without a thread handing them out.
#include <string>
#include <vector>

namespace trevonia::server {

struct Listeners {
    std::vector<int> fds; // empty when the address could not be taken
    int port = 0;         // the port taken, a free one when 0 was asked for
    bool inUse = false;   // another process listens there, or is starting to
    // Bound beside the loops' sockets without sharing the port, kept open for the life of the process:
    // it keeps off programs that would share the port with SO_REUSEPORT alone.
    int guard = -1;
};

// Non-blocking sockets listening with the longest backlog the system allows, so that a burst of clients
// connecting at once is not met with dropped handshakes. SO_REUSEPORT would let a second server of the
// same user join the port and take half the requests into its own data folder, so an address where any
// other process listens is refused.
Listeners open_listeners(const std::string& host, int port, int count);

} // namespace trevonia::server
