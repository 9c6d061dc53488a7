#pragma once
// One server per data folder: two would write the same files, each blind to the other's writes. The
// lock is the kernel's, so it ends with the process however the process ends.
#include "server/data_folder.h"

namespace trevonia::server {

class FolderLock {
public:
    enum class Result { Locked, Busy, Failed };

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Held until this object goes; Busy while another process holds the folder.
    Result lock(const DataFolder& folder);
    // The process that holds the folder, 0 when it cannot be told; meant for a Busy message.
    static qint64 holder(const DataFolder& folder);

private:
    int fd_ = -1;
};

} // namespace trevonia::server
