#pragma once
#include <memory>
#include <string>

namespace platform {

// One game per data directory: a lock on "quibble.lock" in it, held while the game runs. The
// kernel drops it when the process ends, however it ends, so no stale lock outlives a crash.
// Hosts of one process share the lock of their directory.
class DataDirLock {
public:
    // Takes the directory. Throws std::runtime_error naming it when another process holds it;
    // a directory where the lock file cannot be made (read-only) is taken without a lock.
    static std::shared_ptr<DataDirLock> Acquire(const std::string& dir);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

private:
    DataDirLock(std::string dir, int fd) : dir_(std::move(dir)), fd_(fd) {}
    std::string dir_;
    int fd_ = -1;
};

}  // namespace platform
