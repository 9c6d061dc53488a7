#pragma once
// The HTTP side: an event loop per core for the connections and the file GETs, a pool of threads for
// the requests that write.
#include "server/options.h"

namespace trevonia::server {

// Runs until SIGTERM or SIGINT; the process exit code.
int run_server(const Options& options);

} // namespace trevonia::server
