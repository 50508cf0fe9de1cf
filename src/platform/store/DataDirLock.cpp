/*
 * Keeps a data directory to one process by an flock on a file in it, which also carries the
 * holder's process id. Acquire first looks in a map of live locks, so callers in one process share
 * one object per directory string, and the descriptor closes with the last of them.
 */
#include "platform/store/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <stdexcept>

namespace platform {
namespace {
std::mutex& Mutex() {
    static std::mutex m;
    return m;
}
// Weak pointers, so the map itself does not keep a directory locked.
std::map<std::string, std::weak_ptr<DataDirLock>>& Held() {
    static std::map<std::string, std::weak_ptr<DataDirLock>> held;
    return held;
}
}  // namespace

std::shared_ptr<DataDirLock> DataDirLock::Acquire(const std::string& dir) {
    std::lock_guard lock(Mutex());
    // flock treats a second open of the file as a rival even within one process, so sharing has to
    // happen here.
    if (auto held = Held()[dir].lock()) {
        return held;
    }
    const std::string file = dir + "/quibble.lock";
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, because pread and close may change errno.
        const int err = errno;
        char pid[32] = {};
        const ssize_t n = ::pread(fd, pid, sizeof pid - 1, 0);
        ::close(fd);
        if (err == EWOULDBLOCK) {
            const std::string who = n > 0 ? " (process " + std::string(pid, size_t(n)) + ")" : "";
            throw std::runtime_error(dir + ": the game data is in use by another Quibble" + who +
                                     "; it is left to that game. Close it first, or start this "
                                     "one with --data-dir DIR");
        }
        throw std::runtime_error(file + ": cannot lock the data directory (" + std::strerror(err) +
                                 ")");
    }
    if (fd >= 0) {
        // The holder's process id, for the second game's message.
        const std::string pid = std::to_string(::getpid());
        // Emptied first, or writing 99 over 12345 would leave 99345.
        if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
            // Only the message loses its process id.
        }
    }
    std::shared_ptr<DataDirLock> taken(new DataDirLock(dir, fd));
    Held()[dir] = taken;
    return taken;
}

DataDirLock::~DataDirLock() {
    if (fd_ >= 0) {
        ::close(fd_);  // releases the lock
    }
}

}  // namespace platform
