#pragma once
// GETs of the public files (state files, chat pages, account files, records tables, "none.html") as
// they are now: state files as stored in memory, the others as they lie on disk. One cache per event
// loop, so no lock: each hit of a file on disk costs one stat() of the path.
#include "server/data_folder.h"
#include "server/request_handling.h"
#include "server/state_files.h"

#include <ctime>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unordered_map>

namespace trevonia::server {

class PublicFileCache final : public FileSource {
public:
    PublicFileCache(const DataFolder& folder, StateFiles& states);
    ~PublicFileCache();
    PublicFileCache(const PublicFileCache&) = delete;
    PublicFileCache& operator=(const PublicFileCache&) = delete;

    // The file a decoded URL path names, read fresh whenever it changed on disk; empty when the path
    // names no public file or the file does not exist. The body stays valid for as long as a writer
    // holds it, however soon the entry goes.
    std::optional<ServedFile> find(const std::string& urlPath) override;

private:
    struct Entry {
        std::string path; // on disk
        std::string_view contentType;
        SharedText body;
        std::string etag;
        // Kept open so that its inode number cannot be given to a newer file while it is cached: a
        // replaced file then always shows as another inode, even within one timestamp tick.
        int fd = -1;
        struct stat info {};
    };
    // 0, or the errno of what failed.
    int load(Entry& entry);
    void evict_one();

    const DataFolder& folder_;
    StateFiles& states_;
    size_t maxEntries_;
    std::unordered_map<std::string, Entry> entries_;
    size_t bytes_ = 0;
};

} // namespace trevonia::server
