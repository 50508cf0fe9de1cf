#pragma once
#include <string>

struct sqlite3;

namespace platform {

// What the last failed call on a store's connection means, in the words a log line needs:
// a read-only folder or file, a full disk and another process's lock are told apart from a
// file that is not a database.
enum class StoreFailure { ReadOnly, Full, Locked, NotADatabase, Other };

// `path` is the store's file: its folder's mode tells a read-only one from other open failures.
StoreFailure StoreFailureOf(sqlite3* db, const std::string& path);
// "read-only", "the disk is full", ...
std::string Describe(StoreFailure failure);

}  // namespace platform
