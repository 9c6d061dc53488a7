#pragma once
#include "server/options.h"

namespace trevonia::server {

// "accounts add|show|set-points ...": the process exit code.
int run_accounts_command(const Options& options);

} // namespace trevonia::server
