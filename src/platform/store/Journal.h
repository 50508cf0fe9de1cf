#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Json.h"
#include "platform/TaskRunner.h"

struct sqlite3;

namespace platform {

// journal.db: one row per event that the vendor stand-ins "send" (analytics, attribution,
// ads), with a sequence number, the wall time, the service, the name and the parameters as
// a JSON object in their order. Safe from any thread. Rows are written by a task runner in
// batches, so reporting an event never waits for the disk: they are handed to it once per
// frame (MainThread::HandOver) or when many are waiting, and it formats them. Each opening
// prunes the file to its bound, on the writer.
class Journal {
public:
    struct Row {
        int64_t seq = 0;
        std::string time;  // UTC, ISO 8601 with milliseconds
        std::string service;
        std::string name;
        Json params;
    };

    Journal();
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // Appends one row. The file is journal.db in the current data directory, opened on first
    // use (and again when the data directory changes). A failure is logged; the game goes on.
    void Append(const std::string& service, const std::string& name, Json params);
    // Waits until every appended row is on disk.
    void Flush();
    // Every row in order (tests, tools); flushes first.
    std::vector<Row> Rows();
    // The rows of one service, in order.
    std::vector<Row> Rows(const std::string& service);
    void Close();

    static Journal& Main();

    // Test seam: runs on each new connection (a page limit as a full disk, query_only as a
    // read-only file), for faults a test cannot cause as root.
    static std::function<void(sqlite3*)>& ConnectionHookForTest();
    // The bound kept at each opening (settings journal.keepDays and journal.maxRows).
    static constexpr int64_t kDefaultKeepDays = 30;
    static constexpr int64_t kDefaultMaxRows = 100000;

private:
    // A row as the caller gives it; the writer turns it into text.
    struct Queued {
        std::string path;
        std::chrono::system_clock::time_point time;
        std::string service, name;
        Json params;
    };
    struct Pending {
        std::string path, time, service, name, params;
    };
    bool EnsureOpen(const std::string& path);
    void Prune();
    int64_t PragmaValue(const char* name);
    void HandOver();
    // Posts a write of the waiting rows unless one is posted already; queueMutex_ held.
    void ScheduleLocked();
    void WritePending();
    void WriteBatch(const std::vector<Pending>& batch);
    // Rows [from, to) of one file in one transaction; false with the reason, nothing written.
    bool WriteRows(const std::vector<Pending>& batch, size_t from, size_t to, std::string& why);

    std::mutex dbMutex_;  // the connection
    sqlite3* db_ = nullptr;
    std::string path_;
    std::string badPath_;  // a file that could not be opened as a journal
    bool writeFailureLogged_ = false;
    // Rows whose write failed, retried with the next batch (the oldest go past the bound).
    static constexpr size_t kMaxUnwritten = 10000;
    std::vector<Pending> unwritten_;

    std::mutex queueMutex_;  // the rows waiting for the writer
    std::vector<Queued> pending_;
    bool scheduled_ = false;  // a write of pending_ is posted
    std::unique_ptr<TaskRunner> writer_;
    uint64_t handOverId_ = 0;
};

}  // namespace platform
