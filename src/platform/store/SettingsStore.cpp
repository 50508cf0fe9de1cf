#include "platform/store/SettingsStore.h"

#include <sqlite3.h>

#include "platform/Log.h"

namespace platform {
namespace {
bool Exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        Log::Error(std::string("prefs.db: ") + (err ? err : "error") + " in: " + sql);
        sqlite3_free(err);
        return false;
    }
    return true;
}
}  // namespace

SettingsStore::~SettingsStore() {
    Close();
}

bool SettingsStore::Open(const std::string& path) {
    Close();
    path_ = path;
    values_.clear();
    pending_.clear();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        Log::Error(path + ": cannot open the settings store (" + sqlite3_errmsg(db) +
                   "); settings are kept in memory for this run");
        sqlite3_close(db);
        return false;
    }
    // Reading first tells a foreign file apart before we write anything into it.
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master LIMIT 1", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        Log::Error(path + ": is not a settings database (" + sqlite3_errmsg(db) +
                   "); it is left untouched and settings are kept in memory for this run");
        sqlite3_close(db);
        return false;
    }
    if (!Exec(db, "PRAGMA journal_mode=WAL") || !Exec(db, "PRAGMA synchronous=FULL") ||
        !Exec(db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, value TEXT NOT NULL)")) {
        sqlite3_close(db);
        return false;
    }
    rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &stmt, nullptr);
    while (rc == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
        auto text = [&](int col) {
            const auto* p = sqlite3_column_text(stmt, col);
            return p ? std::string(reinterpret_cast<const char*>(p)) : std::string();
        };
        values_[text(0)] = text(1);
    }
    sqlite3_finalize(stmt);
    db_ = db;
    return true;
}

void SettingsStore::OpenInMemory() {
    Close();
    values_.clear();
    pending_.clear();
}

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

void SettingsStore::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    pending_[key] = value;
}

void SettingsStore::DeleteKey(const std::string& key) {
    values_.erase(key);
    pending_[key] = std::nullopt;
}

bool SettingsStore::Save() {
    if (!db_ || pending_.empty()) {
        return true;
    }
    if (!Exec(db_, "BEGIN IMMEDIATE")) {
        return false;
    }
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    bool ok =
        sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?, ?)", -1, &put,
                           nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?", -1, &del, nullptr) == SQLITE_OK;
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
        sqlite3_stmt* s = it->second ? put : del;
        sqlite3_reset(s);
        sqlite3_bind_text(s, 1, it->first.c_str(), -1, SQLITE_TRANSIENT);
        if (it->second) {
            sqlite3_bind_text(s, 2, it->second->c_str(), -1, SQLITE_TRANSIENT);
        }
        ok = sqlite3_step(s) == SQLITE_DONE;
    }
    if (!ok) {
        Log::Error(path_ + ": saving settings failed: " + sqlite3_errmsg(db_));
    }
    sqlite3_finalize(put);
    sqlite3_finalize(del);
    if (!ok) {
        Exec(db_, "ROLLBACK");
        return false;
    }
    if (!Exec(db_, "COMMIT")) {
        Exec(db_, "ROLLBACK");
        return false;
    }
    pending_.clear();
    return true;
}

SettingsStore& SettingsStore::Main() {
    static SettingsStore store;
    return store;
}

}  // namespace platform
