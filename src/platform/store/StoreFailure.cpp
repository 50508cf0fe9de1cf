/*
 * Sorts a failed SQLite call into a cause and gives each cause its log wording. Evidence is
 * weighed in order: file permissions for open and I/O errors, then the system errno, then SQLite's
 * own result code. The error is read from the connection, so classify it before making another
 * call there.
 */
#include "platform/store/StoreFailure.h"

#include <sqlite3.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace platform {

namespace {
// A path that does not exist yet passes, which leaves the verdict to the check on its folder.
bool Writable(const std::string& path) {
    return access(path.c_str(), W_OK) == 0 || errno == ENOENT;
}
}  // namespace

StoreFailure StoreFailureOf(sqlite3* db, const std::string& path) {
    if (!db) {
        return StoreFailure::Other;
    }
    // SQLite reports a folder it may not create files in as "unable to open" (its last errno
    // is often that of a second, read-only try), and some full disks as I/O errors.
    const int rc = sqlite3_extended_errcode(db) & 0xff;
    // rc holds the primary code from the low byte: SQLITE_IOERR_WRITE, 778, masks to 10,
    // SQLITE_IOERR.
    if (rc == SQLITE_CANTOPEN || rc == SQLITE_IOERR) {
        // A bare file name has an empty parent path, so "." is checked.
        const std::string folder = std::filesystem::path(path).parent_path().string();
        if (!Writable(path) || !Writable(folder.empty() ? "." : folder)) {
            return StoreFailure::ReadOnly;
        }
    }
    // Tested before rc, so ENOSPC behind an SQLITE_IOERR still gives Full.
    switch (sqlite3_system_errno(db)) {
        case EACCES:
        case EPERM:
        case EROFS:
            return StoreFailure::ReadOnly;
        case ENOSPC:
        case EDQUOT:
            return StoreFailure::Full;
        default:
            break;
    }
    switch (rc) {
        case SQLITE_READONLY:
            return StoreFailure::ReadOnly;
        case SQLITE_FULL:
            return StoreFailure::Full;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return StoreFailure::Locked;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return StoreFailure::NotADatabase;
        default:
            return StoreFailure::Other;
    }
}

std::string Describe(StoreFailure failure) {
    switch (failure) {
        case StoreFailure::ReadOnly:
            return "its folder or file is read-only";
        case StoreFailure::Full:
            return "the disk is full";
        case StoreFailure::Locked:
            return "another process keeps it locked";
        case StoreFailure::NotADatabase:
            return "not a database";
        case StoreFailure::Other:
            break;
    }
    return "it cannot be opened";
}

}  // namespace platform
