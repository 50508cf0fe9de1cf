#pragma once
#include <map>
#include <optional>
#include <string>

struct sqlite3;

namespace platform {

// The key-value settings store (prefs.db): key -> text. Sets stay in memory until Save(),
// which commits them in one transaction, so a crash leaves the last saved state intact.
class SettingsStore {
public:
    SettingsStore() = default;
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Opens or creates the database. A file that is not a database is reported, left
    // untouched, and the store runs in memory for this run. Returns false in that case.
    bool Open(const std::string& path);
    // A store that never touches disk.
    void OpenInMemory();
    void Close();

    bool HasKey(const std::string& key) const;
    std::optional<std::string> Get(const std::string& key) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    // Commits pending sets and deletes in one transaction. Returns false (and logs) on failure;
    // the pending changes are kept for the next try.
    bool Save();

    // The process-wide store that the game's records use.
    static SettingsStore& Main();

private:
    sqlite3* db_ = nullptr;
    std::map<std::string, std::string> values_;
    // Pending changes since the last save: value, or nullopt for a delete.
    std::map<std::string, std::optional<std::string>> pending_;
    std::string path_;
};

}  // namespace platform
