#pragma once
// The HTTP side: every request of the game, on a pool of threads.
#include "server/options.h"

namespace trevonia::server {

// Runs until SIGTERM or SIGINT; the process exit code.
int run_server(const Options& options);

} // namespace trevonia::server
