#pragma once
// GETs of the public files: state files, chat pages, account files, records tables and "none.html".
#include "server/data_folder.h"
#include "server/reply.h"

namespace trevonia::server {

// The file as it lies on disk with its modification time, or a page starting with "<" (404) when the
// path names no public file or the file does not exist.
Reply serve_public_file(const DataFolder& folder, const std::string& urlPath);

} // namespace trevonia::server
