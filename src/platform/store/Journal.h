#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Json.h"

struct sqlite3;

namespace platform {

// journal.db: one row per event that the vendor stand-ins "send" (analytics, attribution,
// ads), with a sequence number, the wall time, the service, the name and the parameters as
// a JSON object in their order. Safe from any thread.
class Journal {
public:
    struct Row {
        int64_t seq = 0;
        std::string time;  // UTC, ISO 8601 with milliseconds
        std::string service;
        std::string name;
        Json params;
    };

    Journal() = default;
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // Appends one row. The file is journal.db in the current data directory, opened on first
    // use (and again when the data directory changes). A failure is logged; the game goes on.
    void Append(const std::string& service, const std::string& name, const Json& params);
    // Every row in order (tests, tools).
    std::vector<Row> Rows();
    // The rows of one service, in order.
    std::vector<Row> Rows(const std::string& service);
    void Close();

    static Journal& Main();

private:
    bool EnsureOpen();
    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    std::string path_;
};

}  // namespace platform
