#include "platform/store/Journal.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/Config.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "support/TestHost.h"

namespace {

class JournalTest : public ::testing::Test {
protected:
    // The log capture is shared by the whole process, and the tests compare exact error counts, so
    // lines left by an earlier test have to go first.
    void SetUp() override {
        platform::Log::SetEcho(false);
        platform::Log::ClearCapture();
        dir = MakeTempDir("quibble-journal-");
        platform::Config::SetDataDir(dir);
    }
    // The journal member outlives TearDown, so it is closed by hand before its folder is deleted
    // under it.
    void TearDown() override {
        journal.Close();
        std::filesystem::remove_all(dir);
    }
    // Each comparison adds 0 or 1, so the result is the number of error lines containing the text,
    // not the number of matches within them.
    static int Errors(const std::string& text) {
        int n = 0;
        for (const auto& line : platform::Log::Captured()) {
            n += line.level == platform::Log::Level::Error &&
                 line.text.find(text) != std::string::npos;
        }
        return n;
    }
    // Flushing after each append makes every call a write attempt of its own, which is how the
    // tests provoke the same fault several times.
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
    // Three batches hit the same bad file; a count of 3 would mean the report is repeated at each
    // attempt.
    EXPECT_EQ(Errors("not a journal database"), 1);
    EXPECT_EQ(platform::ReadTextFile(dir + "/journal.db"), junk);
}

// A data folder that is read-only, full or locked is said to be so, once: it is no damaged
// file, and nothing on disk changes.
TEST_F(JournalTest, AJournalThatCannotBeWrittenSaysWhy) {
    struct Case {
        const char* fault;
        std::function<void(sqlite3*)> hook;
        const char* said;
    };
    for (const Case& k : std::vector<Case>{
             {"read-only", [](sqlite3* db) { sqlite3_exec(db, "PRAGMA query_only=1", 0, 0, 0); },
              "cannot open the journal, its folder or file is read-only"},
             {"full", [](sqlite3* db) { sqlite3_exec(db, "PRAGMA max_page_count=1", 0, 0, 0); },
              "cannot open the journal, the disk is full"},
         }) {
        platform::Log::ClearCapture();
        // Each fault gets an empty folder, so no file from the case before can change the outcome.
        const std::string sub = dir + "/" + k.fault;
        std::filesystem::create_directories(sub);
        platform::Config::SetDataDir(sub);
        platform::Journal::ConnectionHookForTest() = k.hook;
        Batch("a");
        Batch("b");
        // The hook is static and would otherwise act on connections opened by later cases and
        // tests.
        platform::Journal::ConnectionHookForTest() = nullptr;
        EXPECT_EQ(Errors(k.said), 1) << k.fault;
        EXPECT_EQ(Errors("not a journal database"), 0) << k.fault;
    }
}

TEST_F(JournalTest, AJournalLockedByAnotherProcessSaysSo) {
    sqlite3* other = nullptr;
    sqlite3_open((dir + "/journal.db").c_str(), &other);
    // CREATE TABLE commits by itself, so the file is a proper database; the exclusive transaction
    // then shuts out readers as well as writers.
    ASSERT_EQ(sqlite3_exec(other,
                           "CREATE TABLE t (x); PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                           "INSERT INTO t VALUES (1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    Batch("a");  // waits out the busy time once
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    // In exclusive locking mode the COMMIT alone keeps the file lock; closing the connection lets
    // it go.
    sqlite3_close(other);
    EXPECT_EQ(Errors("cannot open the journal, another process keeps it locked"), 1);
}

TEST_F(JournalTest, AReadOnlyDataFolderSaysSo) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "needs a non-root user: a folder's mode does not stop root (the seam "
                        "test above covers a read-only journal)";
    }
    // Without write permission on the folder, journal.db, which does not exist yet, cannot be
    // created. The mode is restored before the check so that TearDown can delete the folder.
    std::filesystem::permissions(
        dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    Batch("a");
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    EXPECT_EQ(Errors("cannot open the journal, its folder or file is read-only"), 1);
}

TEST_F(JournalTest, RowsThatCannotBeWrittenAreKeptForTheNextWrite) {
    // This first batch creates the file and its table, so the later failure is one of writing, not
    // of opening.
    Batch("first");
    sqlite3* other = nullptr;
    sqlite3_open((dir + "/journal.db").c_str(), &other);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    Batch("kept");  // waits out the writer's busy time, then gives up for now
    // The message counts 1 event because "first" is already on disk and "kept" alone is waiting.
    EXPECT_EQ(Errors("cannot write the journal (database is locked); 1 events wait for the next "
                     "write"),
              1);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    Batch("later");
    std::vector<std::string> names;
    for (const auto& row : journal.Rows()) {
        names.push_back(row.name);
    }
    // The write for "later" takes the waiting row along, and ahead of it, so the order of
    // appending survives the failure.
    EXPECT_EQ(names, (std::vector<std::string>{"first", "kept", "later"}));
    EXPECT_TRUE(platform::Log::Contains("the journal is written again"));
}

// The bound holds at each opening: rows past the age or the count go before new ones come.
TEST_F(JournalTest, OpeningPrunesOldRowsAndAllButTheNewestToTheSettings) {
    const platform::Json savedRoot = platform::Config::Root();
    const std::string savedSource = platform::Config::Source();
    // The row count includes the "new" row appended after opening; first names the oldest row that
    // survives pruning.
    struct Case {
        const char* settings;
        size_t rows;
        const char* first;
    };
    // Each file starts with 10 rows aged 40 days and 30 aged one hour. By default the old ones go:
    // 30 + 1 = 31. With maxRows 20 the newest 20 stay, recent-10 to recent-29, and "new" makes 21,
    // one over the limit because pruning comes before the append. With 60 days, or with both
    // limits at 0, nothing goes: 40 + 1 = 41.
    const Case cases[] = {
        {R"({})", 31, "recent-0"},  // 30 days by default
        {R"({"journal":{"maxRows":20}})", 21, "recent-10"},
        {R"({"journal":{"keepDays":60}})", 41, "old-0"},
        {R"({"journal":{"keepDays":0,"maxRows":0}})", 41, "old-0"},
        {R"({"journal":{"maxRows":-5}})", 31, "recent-0"},  // a bad value keeps the default
    };
    for (const Case& c : cases) {
        // Pruning happens at opening, so the journal is closed to make the next append open the
        // newly built file.
        journal.Close();
        std::filesystem::remove(dir + "/journal.db");
        platform::Config::Set(platform::Json::parse(c.settings));
        platform::Config::SetDataDir(dir);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir + "/journal.db").c_str(), &db), SQLITE_OK);
        std::string sql =
            "CREATE TABLE journal (seq INTEGER PRIMARY KEY AUTOINCREMENT, time TEXT NOT NULL,"
            " service TEXT NOT NULL, name TEXT NOT NULL, params TEXT NOT NULL);";
        const auto now = std::chrono::system_clock::now();
        for (int i = 0; i < 40; ++i) {
            const bool old = i < 10;
            const auto when = now - std::chrono::hours(old ? 24 * 40 : 1);
            sql += "INSERT INTO journal (time, service, name, params) VALUES ('" +
                   platform::UtcTimeStamp(when) + "', 'analytics', '" +
                   (old ? "old-" + std::to_string(i) : "recent-" + std::to_string(i - 10)) +
                   "', '{}');";
        }
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        Batch("new");
        const auto rows = journal.Rows();
        ASSERT_EQ(rows.size(), c.rows) << c.settings;
        EXPECT_EQ(rows.front().name, c.first) << c.settings;
        EXPECT_EQ(rows.back().name, "new") << c.settings;
    }
    // The capture is not cleared between cases, so this covers all five openings: the one bad
    // setting is reported once.
    EXPECT_EQ(Errors("key 'journal.maxRows' must be 0 (no limit) or more (is -5)"), 1);
    platform::Config::Set(savedRoot, savedSource);
    platform::Config::SetDataDir(dir);
}

}  // namespace
