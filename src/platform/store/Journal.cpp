/*
 * Records events in SQLite without making the reporting thread wait for the disk. Append queues a
 * row, and a posted task swaps the queue out, turns the rows into text and inserts them in one
 * transaction per run of rows for the same file. Two locks split the state: queueMutex_ covers the
 * queue and the runner, dbMutex_ the connection and the rows kept after a failed write. Neither is
 * held while waiting for the writer, which takes both in turn. Reading and closing flush the queue
 * first.
 */
#include "platform/store/Journal.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>

#include "platform/Config.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/store/StoreFailure.h"

namespace platform {
namespace {
// Rows handed to the writer before the frame ends when this many wait.
constexpr size_t kHandOverRows = 256;

// NULL reads as an empty string. The text is copied because SQLite's pointer lasts only until the
// statement moves on.
std::string Column(sqlite3_stmt* stmt, int col) {
    const auto* p = sqlite3_column_text(stmt, col);
    return p ? std::string(reinterpret_cast<const char*>(p)) : std::string();
}
}  // namespace

// handOverId_ is the last member declared, so the others are already built when the callback,
// which captures this, is registered.
Journal::Journal() : handOverId_(MainThread::AddHandOver([this] { HandOver(); })) {}

Journal::~Journal() {
    // Taken off first, since the callback uses members that are about to go.
    MainThread::RemoveHandOver(handOverId_);
    Close();
}

std::function<void(sqlite3*)>& Journal::ConnectionHookForTest() {
    static std::function<void(sqlite3*)> hook;
    return hook;
}

Journal& Journal::Main() {
    static Journal journal;
    return journal;
}

// The journal can be used again afterwards: the next Append makes a new runner, and the next write
// opens the file afresh.
void Journal::Close() {
    Flush();
    std::unique_ptr<TaskRunner> writer;
    {
        std::lock_guard lock(queueMutex_);
        // Moved out under the lock but destroyed outside it, because a WritePending still running
        // needs queueMutex_ itself.
        writer = std::move(writer_);
    }
    writer.reset();
    if (!unwritten_.empty()) {
        // WriteBatch locks dbMutex_ itself, so this has to come before the lock below; the mutex
        // is not recursive.
        WriteBatch({});  // a last try for rows an earlier write kept
    }
    std::lock_guard lock(dbMutex_);
    unwritten_.clear();
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
    path_.clear();
    // Forgetting the bad path gives that file another try after a close.
    badPath_.clear();
    writeFailureLogged_ = false;
}

// Makes db_ the connection for `path`, replacing the one for another directory. Called with
// dbMutex_ held. On false there is no connection at all, so db_ must not be used.
bool Journal::EnsureOpen(const std::string& path) {
    if (db_ && path == path_) {
        return true;
    }
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
    // A file that failed once is not tried (and reported) again for every batch.
    if (path == badPath_) {
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    sqlite3* db = nullptr;
    const bool opened =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
        SQLITE_OK;
    if (opened) {
        // The writer is off the main thread: it can wait out another reader's lock.
        sqlite3_busy_timeout(db, 2000);
        // Runs before the schema, so a fault set here can already strike while the table is made.
        if (const auto& hook = ConnectionHookForTest()) {
            hook(db);
        }
    }
    // WAL without a sync per row: the journal is a record for developers, not player data.
    const char* schema =
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
        "CREATE TABLE IF NOT EXISTS journal (seq INTEGER PRIMARY KEY AUTOINCREMENT,"
        " time TEXT NOT NULL, service TEXT NOT NULL, name TEXT NOT NULL, params TEXT NOT NULL)";
    if (!opened || sqlite3_exec(db, schema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        // The failure and its message are read from the connection, so both come before it is
        // closed.
        const StoreFailure failure = StoreFailureOf(db, path);
        const std::string why = db ? sqlite3_errmsg(db) : "out of memory";
        if (failure == StoreFailure::NotADatabase) {
            Log::Error(path + ": not a journal database (" + why +
                       "); it is left untouched and events are not recorded there in this run");
        } else {
            Log::Error(path + ": cannot open the journal, " + Describe(failure) + " (" + why +
                       "); events are not recorded there in this run");
        }
        // SQLite may hand out a connection even when opening fails, and it still has to be closed;
        // closing null does nothing.
        sqlite3_close(db);
        badPath_ = path;
        return false;
    }
    db_ = db;
    path_ = path;
    // Needs db_ and path_ set. A failed prune is only logged, and the journal stays open for
    // writing.
    Prune();
    return true;
}

namespace {
// A setting of the journal's bound: 0 turns it off; a bad value keeps the default, said once.
int64_t BoundSetting(const char* key, int64_t fallback) {
    int64_t value = fallback;
    try {
        value = Config::GetInt(key, fallback);
    } catch (const std::exception& e) {
        Log::Error(std::string(e.what()) + "; using " + std::to_string(fallback));
        return fallback;
    }
    if (value < 0) {
        Log::Error(Config::Source() + ": key '" + key + "' must be 0 (no limit) or more (is " +
                   std::to_string(value) + "); using " + std::to_string(fallback));
        return fallback;
    }
    return value;
}
}  // namespace

// Once per opening, on the writer: rows older than journal.keepDays and all but the newest
// journal.maxRows go, so a journal never grows without end. A file mostly emptied is compacted.
void Journal::Prune() {
    const int64_t days = BoundSetting("journal.keepDays", kDefaultKeepDays);
    const int64_t maxRows = BoundSetting("journal.maxRows", kDefaultMaxRows);
    if (days == 0 && maxRows == 0) {
        return;
    }
    const auto started = std::chrono::steady_clock::now();
    sqlite3_stmt* stmt = nullptr;
    // Takes the write lock at once, so both deletes happen under one lock and either both count or
    // neither does.
    bool ok = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (ok && days > 0) {
        // ISO 8601 UTC stamps sort as text.
        const std::string cutoff =
            UtcTimeStamp(std::chrono::system_clock::now() - std::chrono::hours(24 * days));
        // With 30 days kept, a row stamped exactly 30 days ago stays, as the comparison is strict.
        ok = sqlite3_prepare_v2(db_, "DELETE FROM journal WHERE time < ?", -1, &stmt, nullptr) ==
                 SQLITE_OK &&
             sqlite3_bind_text(stmt, 1, cutoff.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
             sqlite3_step(stmt) == SQLITE_DONE;
        sqlite3_finalize(stmt);
        stmt = nullptr;
    }
    if (ok && maxRows > 0) {
        // The subquery finds the newest row that is one too many. With seq 1 to 100250 and a limit
        // of 100000 it yields 250, so rows 1 to 250 go. With no more rows than the limit it yields
        // NULL, which matches nothing.
        ok = sqlite3_prepare_v2(db_,
                                "DELETE FROM journal WHERE seq <= (SELECT seq FROM journal ORDER "
                                "BY seq DESC LIMIT 1 OFFSET ?)",
                                -1, &stmt, nullptr) == SQLITE_OK &&
             sqlite3_bind_int64(stmt, 1, maxRows) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_DONE;
        sqlite3_finalize(stmt);
    }
    // The count runs from the opening of the connection, so it covers both deletes.
    const int64_t pruned = ok ? sqlite3_total_changes64(db_) : 0;
    if (ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        ok = false;
    }
    if (!ok) {
        Log::Error(path_ + ": cannot prune the journal (" + sqlite3_errmsg(db_) + ")");
        // Autocommit is on when no transaction is open: BEGIN failed, or SQLite has already rolled
        // back. A ROLLBACK would then be an error itself.
        if (!sqlite3_get_autocommit(db_)) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        return;
    }
    if (pruned == 0) {
        return;
    }
    // Freed pages are reused by later rows; a file left mostly free is given back to the disk.
    const int64_t pages = PragmaValue("page_count");
    const int64_t free = PragmaValue("freelist_count");
    if (pages > 0 && free * 2 > pages) {
        sqlite3_exec(db_, "VACUUM", nullptr, nullptr, nullptr);
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - started)
                        .count();
    Log::Info(path_ + ": pruned " + std::to_string(pruned) + " old events in " +
              std::to_string(ms) + " ms");
}

int64_t Journal::PragmaValue(const char* name) {
    sqlite3_stmt* stmt = nullptr;
    int64_t value = -1;
    const std::string sql = std::string("PRAGMA ") + name;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        value = sqlite3_column_int64(stmt, 0);
    }
    sqlite3_finalize(stmt);
    return value;
}

void Journal::Append(const std::string& service, const std::string& name, Json params) {
    // The path is taken now: the data directory belongs to the caller's run. The text forms are
    // made by the writer.
    Queued row{Config::InDataDir("journal.db"), std::chrono::system_clock::now(), service, name,
               std::move(params)};
    std::lock_guard lock(queueMutex_);
    pending_.push_back(std::move(row));
    // The 256th waiting row posts a write without waiting for the end of the frame; later ones
    // ride along until the writer takes the queue.
    if (pending_.size() >= kHandOverRows) {
        ScheduleLocked();
    }
}

void Journal::HandOver() {
    std::lock_guard lock(queueMutex_);
    if (!pending_.empty()) {
        ScheduleLocked();
    }
}

void Journal::ScheduleLocked() {
    if (scheduled_) {
        return;
    }
    scheduled_ = true;
    // Made on first need, so a journal that gets no events has no runner.
    if (!writer_) {
        writer_ = TaskRunner::Create("journal");
    }
    writer_->Post([this] { WritePending(); });
}

void Journal::WritePending() {
    std::vector<Queued> queued;
    {
        std::lock_guard lock(queueMutex_);
        // The swap and the cleared flag share one lock: a row arriving later finds the flag down
        // and can have a new write posted, so none is stranded. Formatting then runs unlocked and
        // does not hold up Append.
        queued.swap(pending_);
        scheduled_ = false;
    }
    std::vector<Pending> batch;
    batch.reserve(queued.size());
    for (Queued& q : queued) {
        // Null parameters are stored as an empty object.
        batch.push_back({std::move(q.path), UtcTimeStamp(q.time), std::move(q.service),
                         std::move(q.name),
                         ToCompactText(q.params.is_null() ? Json::object() : q.params)});
    }
    WriteBatch(batch);
}

void Journal::WriteBatch(const std::vector<Pending>& fresh) {
    std::lock_guard lock(dbMutex_);
    // Rows a failed write kept go first, in their order.
    std::vector<Pending> merged;
    if (!unwritten_.empty()) {
        // Swapping leaves unwritten_ empty, so rows that fail again can be put back below without
        // being doubled or read from the vector being changed.
        merged.swap(unwritten_);
        merged.insert(merged.end(), fresh.begin(), fresh.end());
    }
    const std::vector<Pending>& batch = merged.empty() ? fresh : merged;
    size_t i = 0;
    while (i < batch.size()) {
        const size_t first = i;
        const std::string& path = batch[i].path;
        // Takes the longest run with one path: for files A, A, B the runs are [0, 2) and [2, 3).
        // Order is kept, and a file that comes back later gets another run.
        while (i < batch.size() && batch[i].path == path) {
            ++i;
        }
        // Rows for a file that cannot be opened are let go, not kept for a retry; EnsureOpen has
        // logged why.
        if (!EnsureOpen(path)) {
            continue;
        }
        std::string why;
        if (WriteRows(batch, first, i, why)) {
            if (writeFailureLogged_) {
                Log::Info(path_ + ": the journal is written again");
            }
            writeFailureLogged_ = false;
            continue;
        }
        // Kept for the next batch, up to a bound; said once per run of failures.
        unwritten_.insert(unwritten_.end(), batch.begin() + long(first), batch.begin() + long(i));
        size_t dropped = 0;
        if (unwritten_.size() > kMaxUnwritten) {
            // If 9900 kept rows and 300 new ones fail together, 10200 are put back and the 200
            // oldest go.
            dropped = unwritten_.size() - kMaxUnwritten;
            unwritten_.erase(unwritten_.begin(), unwritten_.begin() + long(dropped));
        }
        if (!writeFailureLogged_ || dropped) {
            Log::Error(path_ + ": cannot write the journal (" + why + "); " +
                       std::to_string(unwritten_.size()) + " events wait for the next write" +
                       (dropped ? ", " + std::to_string(dropped) + " oldest dropped" : ""));
        }
        writeFailureLogged_ = true;
    }
}

bool Journal::WriteRows(const std::vector<Pending>& batch, size_t from, size_t to,
                        std::string& why) {
    // Asking for the write lock up front means a busy file is met here, before any row is
    // inserted.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(db_);
        return false;
    }
    sqlite3_stmt* stmt = nullptr;
    bool ok = sqlite3_prepare_v2(
                  db_, "INSERT INTO journal (time, service, name, params) VALUES (?,?,?,?)", -1,
                  &stmt, nullptr) == SQLITE_OK;
    for (size_t i = from; ok && i < to; ++i) {
        const Pending& r = batch[i];
        // One statement serves the whole batch; the reset readies it for the next row and does no
        // harm before the first.
        ok = sqlite3_reset(stmt) == SQLITE_OK &&
             sqlite3_bind_text(stmt, 1, r.time.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
             sqlite3_bind_text(stmt, 2, r.service.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
             sqlite3_bind_text(stmt, 3, r.name.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
             sqlite3_bind_text(stmt, 4, r.params.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
             sqlite3_step(stmt) == SQLITE_DONE;
    }
    if (!ok) {
        // Read before the finalize and rollback, which could replace the message.
        why = sqlite3_errmsg(db_);
    }
    sqlite3_finalize(stmt);
    if (ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(db_);
        ok = false;
    }
    if (!ok && !sqlite3_get_autocommit(db_)) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return ok;
}

void Journal::Flush() {
    TaskRunner* writer = nullptr;
    {
        std::lock_guard lock(queueMutex_);
        if (!pending_.empty()) {
            ScheduleLocked();  // rows not yet handed over go now
        }
        // Only the pointer is fetched under the lock; Finish waits for WritePending, which needs
        // queueMutex_. No runner means nothing has been handed over since construction or the last
        // Close.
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
    // Must come before dbMutex_ is taken: the writer needs that lock to finish, and the wait would
    // never end.
    Flush();
    std::lock_guard lock(dbMutex_);
    std::vector<Row> rows;
    // Reads the current data directory's file, which may switch the connection; rows queued for
    // another directory are not in the result.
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
            // A row whose parameters do not parse is still returned, with null in their place.
            r.params = Json();
        }
        rows.push_back(std::move(r));
    }
    sqlite3_finalize(stmt);
    return rows;
}

}  // namespace platform
