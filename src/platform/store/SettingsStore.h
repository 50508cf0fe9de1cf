#pragma once
#include <functional>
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

    // Opens or creates the database and loads it. A store that can be read but not written
    // (read-only folder, full disk) is loaded read-only: its record is played, nothing on disk
    // changes, and each save point tries to write again. A file that is not a database (junk,
    // truncated, a folder, a link to a device) is moved aside to "<path>.corrupt-<UTC stamp>"
    // and a fresh store is made in its place. One that another process keeps locked, or a
    // foreign file that cannot be moved, is reported, left untouched, and the store runs in
    // memory for this run. Returns false when the store does not reach disk.
    bool Open(const std::string& path);
    // A store that never touches disk.
    void OpenInMemory();
    void Close();
    // Loaded from disk but not writable (yet).
    bool IsReadOnly() const { return db_ != nullptr && readOnly_; }

    bool HasKey(const std::string& key) const;
    std::optional<std::string> Get(const std::string& key) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    // Commits pending sets and deletes in one transaction. Returns false on failure; the
    // pending changes are kept for the next try. A run of failures is logged once.
    bool Save();

    // The process-wide store that the game's records use.
    static SettingsStore& Main();

    // Test seams for faults a test cannot cause as root: a writable open that fails as in a
    // read-only folder, and a hook on each new connection (e.g. a page limit as a full disk).
    struct Faults {
        bool refuseWritableOpen = false;
        std::function<void(sqlite3*)> onConnection;
    };
    static Faults& FaultsForTest();

private:
    enum class Opened { Writable, Unreadable, Busy, NotADatabase };
    Opened OpenWritable(std::string& why);
    Opened OpenAndLoad(std::string& why);
    bool MoveAside(std::string& movedTo, std::string& why);
    bool OpenReadOnly(std::string& why);
    bool LoadValues();
    bool WritePending();
    void SaveFailed(const std::string& why);

    sqlite3* db_ = nullptr;
    bool readOnly_ = false;
    bool saveFailureLogged_ = false;
    std::map<std::string, std::string> values_;
    // Pending changes since the last save: value, or nullopt for a delete.
    std::map<std::string, std::optional<std::string>> pending_;
    std::string path_;
};

}  // namespace platform
