#include "platform/store/SettingsStore.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>

#include "platform/Log.h"

namespace platform {
namespace {
// The store is written on the main thread: a lock held elsewhere may cost a frame or so,
// never a stall.
constexpr int kBusyTimeoutMs = 250;

// A URI for the path: '?', '#' and '%' would otherwise start its query or fragment.
std::string FileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '?' || c == '#' || c == '%') {
            static const char* kHex = "0123456789ABCDEF";
            uri += '%';
            // High four bits first, then the low four: '#' is 0x23, so "a#1.db" becomes
            // "a%231.db".
            uri += kHex[static_cast<unsigned char>(c) >> 4];
            uri += kHex[static_cast<unsigned char>(c) & 15];
        } else {
            uri += c;
        }
    }
    return uri + "?" + query;
}

// SQLite opens files lazily, so a file that is no database, or is locked, shows up only at the
// first read. Returns SQLITE_DONE when the schema could be read, whether or not it has a table,
// and otherwise SQLite's error code.
int FirstRead(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master LIMIT 1", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_ROW ? SQLITE_DONE : rc;
}

// Runs SQL that needs no result rows. On failure, why gets SQLite's message and the statement; the
// message is SQLite's own allocation and must go back through sqlite3_free.
bool Exec(sqlite3* db, const char* sql, std::string& why) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        why = std::string(err ? err : sqlite3_errmsg(db)) + " in: " + sql;
        sqlite3_free(err);
        return false;
    }
    return true;
}

// A connection of our own, set up alike whichever way it was opened.
sqlite3* Connect(const std::string& name, int flags, std::string& why) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(name.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        why = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (const auto& hook = SettingsStore::FaultsForTest().onConnection) {
        hook(db);
    }
    return db;
}

// Today's UTC time for a file name: "20270104T141500Z".
std::string FileStamp() {
    const std::string iso = UtcTimeStamp(std::chrono::system_clock::now());
    std::string stamp;
    for (char c : iso.substr(0, 19)) {
        if (c != '-' && c != ':') {
            stamp += c;
        }
    }
    return stamp + "Z";
}

bool IsNotADatabase(int rc) {
    return (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT;
}
}  // namespace

SettingsStore::~SettingsStore() {
    Close();
}

// One set of faults shared by every store in the process, so a test that sets them must also reset
// them.
SettingsStore::Faults& SettingsStore::FaultsForTest() {
    static Faults faults;
    return faults;
}

SettingsStore::Opened SettingsStore::OpenWritable(std::string& why) {
    if (FaultsForTest().refuseWritableOpen) {
        why = "unable to open database file";
        return Opened::Unreadable;
    }
    // A folder, or a link to a device, where the file should be: SQLite would fail to open
    // it, or read a device as an empty database and write into it.
    std::error_code ec;
    const auto status = std::filesystem::status(path_, ec);
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        why = "not a regular file";
        return Opened::NotADatabase;
    }
    sqlite3* db = Connect(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, why);
    if (!db) {
        return Opened::Unreadable;
    }
    // Reading first tells a foreign or locked file apart before we write anything into it.
    const int rc = FirstRead(db);
    if (rc != SQLITE_DONE) {
        why = sqlite3_errmsg(db);
        sqlite3_close(db);
        if (IsNotADatabase(rc)) {
            return Opened::NotADatabase;
        }
        switch (rc & 0xff) {
            case SQLITE_BUSY:
            case SQLITE_LOCKED:
                return Opened::Busy;
            default:
                // A folder where WAL cannot make its files, a full disk, an I/O error.
                return Opened::Unreadable;
        }
    }
    if (!Exec(db, "PRAGMA journal_mode=WAL", why) || !Exec(db, "PRAGMA synchronous=FULL", why) ||
        !Exec(db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
              why)) {
        const int failed = sqlite3_errcode(db);
        sqlite3_close(db);
        return IsNotADatabase(failed) ? Opened::NotADatabase : Opened::Unreadable;
    }
    db_ = db;
    return Opened::Writable;
}

bool SettingsStore::OpenReadOnly(std::string& why) {
    // Immutable reads without the WAL's shared-memory file, which a read-only folder cannot
    // hold; it would miss a WAL's commits, so only when there is none.
    std::error_code ec;
    const auto walSize = std::filesystem::file_size(path_ + "-wal", ec);
    // An error, as for a missing file, counts as no WAL.
    const bool noWal = ec || walSize == 0;
    struct Way {
        const char* query;
        bool immutable;
    };
    for (const Way& way : {Way{"mode=ro", false}, Way{"mode=ro&immutable=1", true}}) {
        if (way.immutable && !noWal) {
            break;
        }
        sqlite3* db =
            Connect(FileUri(path_, way.query), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, why);
        if (!db) {
            continue;
        }
        if (FirstRead(db) != SQLITE_DONE) {
            why = sqlite3_errmsg(db);
            sqlite3_close(db);
            continue;
        }
        // LoadValues reads through db_, so the connection is installed first and closed again if
        // loading fails.
        db_ = db;
        if (LoadValues()) {
            return true;
        }
        why = sqlite3_errmsg(db_);
        Close();
    }
    return false;
}

// Replaces the whole map with the table's rows. It needs db_ to be set, and its result depends on
// readOnly_, so both must be right before the call.
bool SettingsStore::LoadValues() {
    values_.clear();
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        // A read-only database without our table holds no settings yet.
        return readOnly_ || std::string(sqlite3_errmsg(db_)).find("no such table") == 0;
    }
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        auto text = [&](int col) {
            const auto* p = sqlite3_column_text(stmt, col);
            return p ? std::string(reinterpret_cast<const char*>(p)) : std::string();
        };
        values_[text(0)] = text(1);
    }
    sqlite3_finalize(stmt);
    // Any other code means the read stopped early and the map may hold only some rows; Open then
    // loads again through another connection or clears it.
    return rc == SQLITE_DONE;
}

SettingsStore::Opened SettingsStore::OpenAndLoad(std::string& why) {
    const Opened opened = OpenWritable(why);
    if (opened != Opened::Writable) {
        return opened;
    }
    if (LoadValues()) {
        return Opened::Writable;
    }
    // A truncated file can pass the first read and fail on the table's pages.
    const int rc = sqlite3_extended_errcode(db_);
    why = sqlite3_errmsg(db_);
    Close();
    return IsNotADatabase(rc) ? Opened::NotADatabase : Opened::Unreadable;
}

bool SettingsStore::MoveAside(std::string& movedTo, std::string& why) {
    namespace fs = std::filesystem;
    const std::string base = path_ + ".corrupt-" + FileStamp();
    movedTo = base;
    std::error_code ec;
    for (int n = 1; fs::exists(fs::symlink_status(movedTo, ec)); ++n) {
        movedTo = base + "-" + std::to_string(n);
    }
    // A link is moved, never what it points to.
    fs::rename(path_, movedTo, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    // The old write-ahead log and its index belong to the moved file: a fresh database
    // must not replay them.
    for (const char* side : {"-wal", "-shm"}) {
        if (fs::exists(fs::symlink_status(path_ + side, ec))) {
            fs::rename(path_ + side, movedTo + side, ec);
            if (ec) {
                fs::remove(path_ + side, ec);
            }
        }
    }
    return true;
}

bool SettingsStore::Open(const std::string& path) {
    Close();
    path_ = path;
    values_.clear();
    pending_.clear();
    readOnly_ = false;
    saveFailureLogged_ = false;
    std::string why;
    switch (OpenAndLoad(why)) {
        case Opened::Writable:
            return true;
        case Opened::NotADatabase: {
            // Left in place it would cost every later run its progress: it is kept beside a
            // fresh store instead.
            std::string movedTo, moveWhy;
            if (!MoveAside(movedTo, moveWhy)) {
                Log::Error(path + ": is not a settings database (" + why +
                           ") and cannot be moved aside (" + moveWhy +
                           "); it is left untouched and settings are kept in memory for this "
                           "run");
                return false;
            }
            std::string freshWhy;
            if (OpenAndLoad(freshWhy) == Opened::Writable) {
                Log::Error(path + ": is not a settings database (" + why + "); it is kept as " +
                           movedTo + " and a fresh store is used");
                return true;
            }
            values_.clear();
            Log::Error(path + ": is not a settings database (" + why + "); it is kept as " +
                       movedTo + ", and a fresh store cannot be made (" + freshWhy +
                       "); settings are kept in memory for this run");
            return false;
        }
        case Opened::Busy:
            Log::Error(path + ": is in use by another process (" + why +
                       "); it is left untouched and settings are kept in memory for this run");
            return false;
        case Opened::Unreadable:
            break;
    }
    std::string readWhy;
    readOnly_ = true;
    if (OpenReadOnly(readWhy)) {
        Log::Error(path + ": cannot be written (" + why +
                   "); the saved settings are played, and each save point tries to write again");
        return true;
    }
    readOnly_ = false;
    values_.clear();
    Log::Error(path + ": cannot open the settings store (" + why + "; read-only: " + readWhy +
               "); settings are kept in memory for this run");
    return false;
}

// With no connection, Save returns true without writing, and changes just gather in pending_, one
// entry per key.
void SettingsStore::OpenInMemory() {
    Close();
    values_.clear();
    pending_.clear();
    readOnly_ = false;
}

// Does not save: pending changes stay in memory and the map stays readable. Calling it twice is
// harmless because db_ is cleared.
void SettingsStore::Close() {
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

bool SettingsStore::HasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

std::optional<std::string> SettingsStore::Get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& fallback) const {
    return Get(key).value_or(fallback);
}

// Only the last change to a key is kept for the save: setting a key to "1" and then "2" writes one
// row, "2".
void SettingsStore::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    pending_[key] = value;
}

// The delete is queued even if the key is not in the map; deleting an absent row is no error in
// SQL.
void SettingsStore::DeleteKey(const std::string& key) {
    values_.erase(key);
    pending_[key] = std::nullopt;
}

// Logs only the first of a run of failures; a successful Save resets the flag, so a later run is
// logged again.
void SettingsStore::SaveFailed(const std::string& why) {
    if (!saveFailureLogged_) {
        saveFailureLogged_ = true;
        Log::Error(path_ + ": saving settings failed (" + why +
                   "); the changes are kept and each save point tries again");
    }
}

bool SettingsStore::WritePending() {
    std::string why;
    // IMMEDIATE takes the write lock at the start, so another writer makes this line fail and not
    // a statement halfway through the changes.
    if (!Exec(db_, "BEGIN IMMEDIATE", why)) {
        SaveFailed(why);
        return false;
    }
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    bool ok =
        sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?, ?)", -1, &put,
                           nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?", -1, &del, nullptr) == SQLITE_OK;
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
        // An entry with a value is written, one without is deleted. The statements are reused, and
        // each must be reset before new values can be bound.
        sqlite3_stmt* s = it->second ? put : del;
        ok = sqlite3_reset(s) == SQLITE_OK &&
             sqlite3_bind_text(s, 1, it->first.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
             (!it->second ||
              sqlite3_bind_text(s, 2, it->second->c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK) &&
             sqlite3_step(s) == SQLITE_DONE;
    }
    if (!ok) {
        // Read before the finalize calls and the rollback, which could replace the message.
        why = sqlite3_errmsg(db_);
    }
    sqlite3_finalize(put);
    sqlite3_finalize(del);
    if (ok && !Exec(db_, "COMMIT", why)) {
        ok = false;
    }
    if (!ok) {
        // SQLite may have rolled back already (a full disk does); a second try would only add
        // "no transaction is active" to the real reason.
        if (!sqlite3_get_autocommit(db_)) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        SaveFailed(why);
    }
    return ok;
}

// Returns true when there is nothing to write or no connection. On failure pending_ is untouched,
// so the next call tries the same changes again, along with newer ones.
bool SettingsStore::Save() {
    if (!db_ || pending_.empty()) {
        return true;
    }
    if (readOnly_) {
        // The folder or disk may have come back: write through a new connection if it can.
        sqlite3* readOnly = db_;
        // The read-only connection is set aside, not closed, so it can be restored if the writable
        // open fails. The map is not reloaded afterwards, since it already includes the pending
        // changes.
        db_ = nullptr;
        std::string why;
        if (OpenWritable(why) != Opened::Writable) {
            db_ = readOnly;
            SaveFailed("the store is still read-only: " + why);
            return false;
        }
        sqlite3_close(readOnly);
        readOnly_ = false;
    }
    if (!WritePending()) {
        return false;
    }
    pending_.clear();
    if (saveFailureLogged_) {
        saveFailureLogged_ = false;
        Log::Info(path_ + ": settings are saved again");
    }
    return true;
}

// Built on the first call and destroyed at exit, when the destructor closes the connection without
// saving.
SettingsStore& SettingsStore::Main() {
    static SettingsStore store;
    return store;
}

}  // namespace platform
