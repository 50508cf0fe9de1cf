/*
 * Follows a saved record through the settings store's normal saves, reopening and storage faults.
 * Tests change keys in memory, call Save, and check the disk through a separate SQLite connection,
 * so the store's own view is not taken as proof. Faults come from foreign files in the store's
 * place, folder permissions, another connection's locks, and a static set of test faults that has
 * to be filled in before the store opens. When Open returns false the store carries on in memory
 * and Save still returns true, so those tests also look at the file itself.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/store/SettingsStore.h"
#include "support/TempDir.h"

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    // The path is only named here; no file exists until a test or a store creates one.
    void SetUp() override {
        platform::Log::SetEcho(false);
        platform::Log::ClearCapture();
        dir = testing_support::MakeTempDir("quibble-store-");
        path = dir + "/prefs.db";
    }
    void TearDown() override {
        // The faults are static, so any left set would reach the stores of the next test.
        platform::SettingsStore::FaultsForTest() = {};
        std::filesystem::remove_all(dir);
    }
    // A stored record, written and closed.
    void Stored(const std::string& value) {
        platform::SettingsStore s;
        // A failed ASSERT leaves this helper but not the test that called it; the test is marked
        // failed and runs on.
        ASSERT_TRUE(s.Open(path));
        s.SetString("GameSave", value);
        ASSERT_TRUE(s.Save());
    }
    // The value on disk, read by a connection of its own.
    std::string OnDisk() {
        sqlite3* db = nullptr;
        // Opening read-only keeps the check from creating or altering the file it inspects.
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* stmt = nullptr;
        std::string value = "<none>";
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'GameSave'", -1, &stmt,
                               nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            // The text belongs to the statement and is gone once that is finalized, so it is
            // copied into the string first.
            value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        } else {
            // SQLite's message goes into the returned value, so a failed comparison shows why
            // nothing was read.
            value = std::string("<none: ") + sqlite3_errmsg(db) + ">";
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return value;
    }
    // A second process's connection to the same file.
    struct Other {
        sqlite3* db = nullptr;
        explicit Other(const std::string& path) { sqlite3_open(path.c_str(), &db); }
        // Closing also rolls back a transaction still open and frees its locks, so the scope of
        // the object bounds the other process's hold.
        ~Other() { sqlite3_close(db); }
        int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    };
    // An empty text is found in every line, so Errors("") counts all captured errors.
    static int Errors(const std::string& text) {
        int n = 0;
        for (const auto& line : platform::Log::Captured()) {
            n += line.level == platform::Log::Level::Error &&
                 line.text.find(text) != std::string::npos;
        }
        return n;
    }
    std::string dir, path;
};

TEST_F(SettingsStoreTest, SetsReachDiskOnlyOnSave) {
    {
        platform::SettingsStore s;
        ASSERT_TRUE(s.Open(path));
        s.SetString("GameSave", "{\"level\":3}");
        s.SetString("gone", "x");
        EXPECT_EQ(s.GetString("GameSave"), "{\"level\":3}");
        ASSERT_TRUE(s.Save());
        // Neither the new key nor the deletion is followed by a Save, and the store is destroyed
        // with both pending. The reopened store must show "gone" present and "unsaved" absent,
        // which proves that destruction does not save.
        s.SetString("unsaved", "lost");
        s.DeleteKey("gone");
    }
    platform::SettingsStore again;
    ASSERT_TRUE(again.Open(path));
    EXPECT_EQ(again.GetString("GameSave"), "{\"level\":3}");
    EXPECT_TRUE(again.HasKey("gone"));
    EXPECT_FALSE(again.HasKey("unsaved"));
    again.DeleteKey("gone");
    ASSERT_TRUE(again.Save());
    platform::SettingsStore third;
    ASSERT_TRUE(third.Open(path));
    EXPECT_FALSE(third.HasKey("gone"));
}

// Whatever sits where prefs.db should be is kept beside it, and the game saves again: left in
// place it would cost this and every later run its progress.
TEST_F(SettingsStoreTest, WhatIsNotADatabaseIsMovedAsideForAFreshStore) {
    namespace fs = std::filesystem;
    // make puts the obstacle at the store's path; kept checks that the item moved aside is still
    // the same one.
    struct Case {
        const char* kind;
        std::function<void(const std::string&)> make;
        std::function<bool(const std::string&)> kept;
    };
    const std::string junk = "this is not a database, but somebody's notes\n";
    std::string truncated;
    for (const Case& k : std::vector<Case>{
             {"junk", [&](const std::string& p) { std::ofstream(p) << junk; },
              [&](const std::string& p) { return platform::ReadTextFile(p) == junk; }},
             {"truncated",
              [&](const std::string& p) {
                  // A 20000-byte value makes the file much longer than the 4096 bytes kept, so
                  // what remains starts with a valid SQLite header but lacks the pages it refers
                  // to. The cut text is remembered for the kept check, which therefore depends on
                  // make having run.
                  Stored(std::string(20000, 'x'));
                  truncated = platform::ReadTextFile(p).substr(0, 4096);
                  std::ofstream(p, std::ios::binary | std::ios::trunc) << truncated;
              },
              [&](const std::string& p) { return platform::ReadTextFile(p) == truncated; }},
             {"a folder", [](const std::string& p) { fs::create_directory(p); },
              [](const std::string& p) { return fs::is_directory(p); }},
             {"a link to /dev/zero",
              [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
              [](const std::string& p) {
                  // The link itself must have been moved, not followed: its target is compared
                  // without reading it, since /dev/zero has no end.
                  return fs::is_symlink(p) && fs::read_symlink(p) == "/dev/zero";
              }},
         }) {
        platform::Log::ClearCapture();
        // Starting each case from an empty folder lets the count of files moved aside be exactly
        // one.
        fs::remove_all(dir);
        fs::create_directories(dir);
        k.make(path);
        {
            platform::SettingsStore s;
            EXPECT_TRUE(s.Open(path)) << k.kind;
            EXPECT_FALSE(s.IsReadOnly());
            s.SetString("GameSave", "level 1");
            EXPECT_TRUE(s.Save()) << k.kind;
        }
        // One error alone may name prefs.db; the next two checks look for what was wrong and what
        // was done about it.
        EXPECT_EQ(Errors("prefs.db"), 1) << k.kind;
        EXPECT_EQ(Errors("is not a settings database"), 1) << k.kind;
        EXPECT_EQ(Errors("and a fresh store is used"), 1) << k.kind;
        std::vector<std::string> aside;
        for (const auto& e : fs::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            if (name.rfind("prefs.db.corrupt-", 0) == 0) {
                aside.push_back(e.path().string());
            }
        }
        // The expected name length below is 17 characters for "prefs.db.corrupt-" plus 16 for the
        // time stamp, 33 in all.
        ASSERT_EQ(aside.size(), 1u) << k.kind;
        // "prefs.db.corrupt-20250305T110000Z"
        EXPECT_EQ(fs::path(aside[0]).filename().string().size(), 33u) << aside[0];
        EXPECT_TRUE(k.kept(aside[0])) << k.kind;
        EXPECT_EQ(OnDisk(), "level 1") << k.kind;
        // The next run finds its store.
        platform::Log::ClearCapture();
        platform::SettingsStore next;
        EXPECT_TRUE(next.Open(path));
        EXPECT_EQ(next.GetString("GameSave"), "level 1");
        EXPECT_EQ(Errors(""), 0) << k.kind;
    }
}

TEST_F(SettingsStoreTest, TextRoundTripsExactly) {
    // Used as both key and value, this would break any SQL built by pasting text together, and its
    // last three bytes are one UTF-8 character.
    const std::string tricky = "quote ' and \" and ; DROP TABLE prefs; -- and \xE2\x9C\x93";
    {
        platform::SettingsStore s;
        ASSERT_TRUE(s.Open(path));
        s.SetString(tricky, tricky);
        ASSERT_TRUE(s.Save());
    }
    platform::SettingsStore s;
    ASSERT_TRUE(s.Open(path));
    EXPECT_EQ(s.GetString(tricky), tricky);
}

TEST_F(SettingsStoreTest, ReadOnlyStoreIsPlayedAndSavedOnceItCanBeWritten) {
    // As in a read-only folder or on a full disk, where the writable open fails; the fallback
    // connection is a real read-only one.
    Stored("level 5");
    platform::SettingsStore::FaultsForTest().refuseWritableOpen = true;
    platform::SettingsStore s;
    // Falling back to reading counts as a successful open; IsReadOnly tells the two apart.
    EXPECT_TRUE(s.Open(path));
    EXPECT_TRUE(s.IsReadOnly());
    EXPECT_EQ(s.GetString("GameSave"), "level 5");
    EXPECT_EQ(Errors("cannot be written"), 1);
    s.SetString("GameSave", "level 6");
    EXPECT_FALSE(s.Save());
    EXPECT_FALSE(s.Save());
    EXPECT_EQ(Errors("saving settings failed"), 1) << "a run of failures is said once";
    EXPECT_EQ(OnDisk(), "level 5");
    // The failed saves leave the new value in memory, where the game goes on reading it while the
    // disk still holds level 5.
    EXPECT_EQ(s.GetString("GameSave"), "level 6");
    platform::SettingsStore::FaultsForTest().refuseWritableOpen = false;
    // The store is not reopened by the test: Save itself has to regain a writable connection and
    // write the pending value.
    EXPECT_TRUE(s.Save());
    EXPECT_FALSE(s.IsReadOnly());
    EXPECT_TRUE(platform::Log::Contains("settings are saved again"));
    EXPECT_EQ(OnDisk(), "level 6");
}

TEST_F(SettingsStoreTest, ReadOnlyFolderKeepsTheRecord) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "needs a non-root user: a folder's mode does not stop root (the seam "
                        "test above covers the read-only store)";
    }
    Stored("level 5");
    // The mode of prefs.db is unchanged, but no file can be created beside it, such as the journal
    // SQLite normally needs for a write.
    std::filesystem::permissions(
        dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    platform::SettingsStore s;
    EXPECT_TRUE(s.Open(path));
    EXPECT_EQ(s.GetString("GameSave"), "level 5");
    s.SetString("GameSave", "level 6");
    EXPECT_FALSE(s.Save());
    // Closing while the folder is still read-only means that a pending change cannot slip to disk
    // once the permissions return.
    s.Close();
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    EXPECT_EQ(OnDisk(), "level 5");
}

TEST_F(SettingsStoreTest, AForeignFileInAReadOnlyFolderIsLeftUntouched) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "needs a non-root user: a folder's mode does not stop root";
    }
    const std::string junk = "somebody's notes\n";
    std::ofstream(path) << junk;
    std::filesystem::permissions(
        dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    platform::SettingsStore s;
    // Moving a file aside means renaming it in its folder, which the mode forbids, so the store
    // can neither use this path nor clear it.
    EXPECT_FALSE(s.Open(path));
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    EXPECT_EQ(Errors("cannot be moved aside"), 1);
    EXPECT_EQ(platform::ReadTextFile(path), junk);
    s.SetString("k", "v");
    EXPECT_TRUE(s.Save());  // in memory
    EXPECT_EQ(s.GetString("k"), "v");
}

TEST_F(SettingsStoreTest, StoreHeldByAnotherProcessIsLeftToIt) {
    Stored("level 5");
    {
        Other other(path);
        // An exclusive transaction blocks reading too, so unlike a read-only store this one cannot
        // even load the record.
        ASSERT_EQ(other.Exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                             "UPDATE prefs SET value = 'theirs'"),
                  SQLITE_OK);
        platform::SettingsStore s;
        EXPECT_FALSE(s.Open(path));
        EXPECT_EQ(Errors("is in use by another process"), 1);
        s.SetString("GameSave", "mine");
        EXPECT_TRUE(s.Save());  // in memory
        ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
    }
    // Both connections are closed by now, which also frees the exclusive lock. Reading "theirs"
    // shows that neither the in-memory Save nor the store's destruction overwrote the other
    // process's value.
    EXPECT_EQ(OnDisk(), "theirs");
}

TEST_F(SettingsStoreTest, BusySaveWaitsBrieflyThenKeepsTheChangesForTheNextSavePoint) {
    Stored("level 5");
    platform::SettingsStore s;
    ASSERT_TRUE(s.Open(path));
    Other other(path);
    // BEGIN IMMEDIATE takes the write lock but still lets others read, so the store stays open and
    // just its Save is refused.
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
    s.SetString("GameSave", "level 6");
    EXPECT_FALSE(s.Save());
    EXPECT_EQ(Errors("database is locked"), 1);
    // A lock let go within the wait is no failure.
    std::thread release([&] {
        // The 20 ms must stay shorter than the time Save waits for a lock, or the second save
        // would fail like the first.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        other.Exec("COMMIT");
    });
    // No value is set again after the failed save, so level 6 reaching the disk proves that the
    // change was still pending.
    EXPECT_TRUE(s.Save());
    // The thread uses the other connection, so it has to finish before that object goes out of
    // scope.
    release.join();
    EXPECT_EQ(OnDisk(), "level 6");
}

TEST_F(SettingsStoreTest, FullDiskFailsTheSaveOnceWithoutASecondErrorAndKeepsTheOldRecord) {
    // The record is stored before the page limit is installed, so this first write is free to
    // create the file.
    Stored("level 5");
    // A page limit at the current size: any growth fails as a full disk does.
    platform::SettingsStore::FaultsForTest().onConnection = [](sqlite3* db) {
        // SQLite does not lower the limit beneath the pages already in use, so asking for 1
        // freezes the file at its present size.
        sqlite3_exec(db, "PRAGMA max_page_count = 1", nullptr, nullptr, nullptr);
    };
    platform::SettingsStore s;
    ASSERT_TRUE(s.Open(path));
    EXPECT_EQ(s.GetString("GameSave"), "level 5");
    // 64 KB cannot fit into the few pages of the small stored record, so the save has to grow the
    // file and fails.
    s.SetString("GameSave", std::string(64 * 1024, 'x'));
    EXPECT_FALSE(s.Save());
    EXPECT_FALSE(s.Save());
    EXPECT_EQ(Errors("saving settings failed (database or disk is full)"), 1);
    // On a full disk SQLite may roll the transaction back by itself; a further ROLLBACK would then
    // fail with this message and hide the first cause.
    EXPECT_FALSE(platform::Log::Contains("no transaction is active"));
    s.Close();
    EXPECT_EQ(OnDisk(), "level 5");
}

}  // namespace
