/*
 * Drives a journal against a database file that is either not SQLite data or locked by a second
 * connection, and checks what is logged and what ends up in the file. The fixture gives each test
 * a fresh data directory and an emptied log capture. Tests then append and flush one event at a
 * time and count the captured error lines.
 */
#include "platform/store/Journal.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "platform/Config.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "support/TestHost.h"

namespace {

class JournalTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetEcho(false);
        platform::Log::ClearCapture();
        dir = MakeTempDir("quibble-journal-");
        platform::Config::SetDataDir(dir);
    }
    void TearDown() override {
        // The journal member outlives TearDown, so it is closed by hand to be done with its file
        // before the directory is deleted.
        journal.Close();
        std::filesystem::remove_all(dir);
    }
    static int Errors(const std::string& text) {
        int n = 0;
        for (const auto& line : platform::Log::Captured()) {
            n += line.level == platform::Log::Level::Error &&
                 line.text.find(text) != std::string::npos;
        }
        return n;
    }
    // The flush makes each call a write attempt of its own, so three calls give the same error
    // three chances to be logged.
    void Batch(const std::string& name) {
        journal.Append("analytics", name, platform::Json::object());
        journal.Flush();
    }
    std::string dir;
    platform::Journal journal;
};

TEST_F(JournalTest, AFileThatIsNotAJournalIsReportedOnceAndLeftUntouched) {
    const std::string junk = "somebody's notes, not a database\n";
    std::ofstream(dir + "/journal.db") << junk;
    Batch("a");
    Batch("b");
    Batch("c");
    EXPECT_EQ(Errors("not a journal database"), 1);
    EXPECT_EQ(platform::ReadTextFile(dir + "/journal.db"), junk);
}

TEST_F(JournalTest, RowsThatCannotBeWrittenAreKeptForTheNextWrite) {
    Batch("first");
    sqlite3* other = nullptr;
    sqlite3_open((dir + "/journal.db").c_str(), &other);
    // BEGIN IMMEDIATE takes SQLite's write lock without changing a row, which is enough to block
    // the journal.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    Batch("kept");  // waits out the writer's busy time, then gives up for now
    EXPECT_EQ(Errors("cannot write the journal (database is locked); 1 events wait for the next "
                     "write"),
              1);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // With the lock gone, one flush writes the waiting row ahead of the new one.
    Batch("later");
    std::vector<std::string> names;
    for (const auto& row : journal.Rows()) {
        names.push_back(row.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"first", "kept", "later"}));
    EXPECT_TRUE(platform::Log::Contains("the journal is written again"));
}

}  // namespace
