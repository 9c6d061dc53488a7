#pragma once

namespace trevonia::server {

// The HTTP library listens with a backlog of 5: a burst of clients connecting at once would see
// dropped handshakes and retransmissions of a second or more. Raises the backlog of this process's
// listening socket on `port`. False when no such socket was found.
bool widen_listen_backlog(int port);

} // namespace trevonia::server
