#include "platform/store/Journal.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "platform/Config.h"
#include "platform/Log.h"

namespace platform {
namespace {
std::string WallTime() {
    auto now = std::chrono::system_clock::now();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    std::time_t secs = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buf[80];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                  static_cast<int>(ms % 1000));
    return buf;
}

std::string Column(sqlite3_stmt* stmt, int col) {
    const auto* p = sqlite3_column_text(stmt, col);
    return p ? std::string(reinterpret_cast<const char*>(p)) : std::string();
}
}  // namespace

Journal::~Journal() {
    Close();
}

Journal& Journal::Main() {
    static Journal journal;
    return journal;
}

void Journal::Close() {
    Flush();
    {
        std::lock_guard lock(queueMutex_);
        writer_.reset();
    }
    std::lock_guard lock(dbMutex_);
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
    path_.clear();
}

bool Journal::EnsureOpen(const std::string& path) {
    if (db_ && path == path_) {
        return true;
    }
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        Log::Error(path + ": cannot open the journal (" + sqlite3_errmsg(db) + ")");
        sqlite3_close(db);
        return false;
    }
    char* err = nullptr;
    // WAL without a sync per row: the journal is a record for developers, not player data.
    const char* schema =
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
        "CREATE TABLE IF NOT EXISTS journal (seq INTEGER PRIMARY KEY AUTOINCREMENT,"
        " time TEXT NOT NULL, service TEXT NOT NULL, name TEXT NOT NULL, params TEXT NOT NULL)";
    if (sqlite3_exec(db, schema, nullptr, nullptr, &err) != SQLITE_OK) {
        Log::Error(path + ": not a journal database (" + (err ? err : "error") + ")");
        sqlite3_free(err);
        sqlite3_close(db);
        return false;
    }
    db_ = db;
    path_ = path;
    return true;
}

void Journal::Append(const std::string& service, const std::string& name, const Json& params) {
    // The path is taken now: the data directory belongs to the caller's run.
    Pending row{Config::InDataDir("journal.db"), WallTime(), service, name,
                ToCompactText(params.is_null() ? Json::object() : params)};
    {
        std::lock_guard lock(queueMutex_);
        pending_.push_back(std::move(row));
        if (scheduled_) {
            return;
        }
        scheduled_ = true;
        if (!writer_) {
            writer_ = TaskRunner::Create("journal");
        }
        writer_->Post([this] { WritePending(); });
    }
}

void Journal::WritePending() {
    std::vector<Pending> batch;
    {
        std::lock_guard lock(queueMutex_);
        batch.swap(pending_);
        scheduled_ = false;
    }
    WriteBatch(batch);
}

void Journal::WriteBatch(const std::vector<Pending>& batch) {
    std::lock_guard lock(dbMutex_);
    size_t i = 0;
    while (i < batch.size()) {
        const std::string& path = batch[i].path;
        if (!EnsureOpen(path)) {
            while (i < batch.size() && batch[i].path == path) {
                ++i;
            }
            continue;
        }
        sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_,
                               "INSERT INTO journal (time, service, name, params) VALUES (?,?,?,?)",
                               -1, &stmt, nullptr) != SQLITE_OK) {
            Log::Error(path_ + ": " + sqlite3_errmsg(db_));
        }
        for (; i < batch.size() && batch[i].path == path; ++i) {
            if (!stmt) {
                continue;
            }
            const Pending& r = batch[i];
            sqlite3_reset(stmt);
            sqlite3_bind_text(stmt, 1, r.time.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(stmt, 2, r.service.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(stmt, 3, r.name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(stmt, 4, r.params.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(stmt) != SQLITE_DONE) {
                Log::Error(path_ + ": cannot write the journal (" + sqlite3_errmsg(db_) + ")");
            }
        }
        sqlite3_finalize(stmt);
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    }
}

void Journal::Flush() {
    TaskRunner* writer = nullptr;
    {
        std::lock_guard lock(queueMutex_);
        writer = writer_.get();
    }
    if (writer) {
        writer->Finish();
    }
}

std::vector<Journal::Row> Journal::Rows() {
    return Rows("");
}

std::vector<Journal::Row> Journal::Rows(const std::string& service) {
    Flush();
    std::lock_guard lock(dbMutex_);
    std::vector<Row> rows;
    if (!EnsureOpen(Config::InDataDir("journal.db"))) {
        return rows;
    }
    sqlite3_stmt* stmt = nullptr;
    const char* sql = service.empty()
                          ? "SELECT seq, time, service, name, params FROM journal ORDER BY seq"
                          : "SELECT seq, time, service, name, params FROM journal WHERE service = "
                            "? ORDER BY seq";
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        return rows;
    }
    if (!service.empty()) {
        sqlite3_bind_text(stmt, 1, service.c_str(), -1, SQLITE_TRANSIENT);
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        Row r;
        r.seq = sqlite3_column_int64(stmt, 0);
        r.time = Column(stmt, 1);
        r.service = Column(stmt, 2);
        r.name = Column(stmt, 3);
        try {
            r.params = ParseJson(Column(stmt, 4), "journal.db params");
        } catch (const std::exception&) {
            r.params = Json();
        }
        rows.push_back(std::move(r));
    }
    sqlite3_finalize(stmt);
    return rows;
}

}  // namespace platform
