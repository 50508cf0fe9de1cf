#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/Config.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/store/Journal.h"
#include "support/TestHost.h"

namespace {

// The names in journal.db as another process would read them now, in order.
std::vector<std::string> NamesOnDisk(const std::string& path) {
    std::vector<std::string> names;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT name FROM journal ORDER BY seq", -1, &stmt, nullptr) ==
            SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
            }
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return names;
}

// Rows wait for the frame's hand-over rather than waking the writer one by one; once handed
// over they reach the disk by themselves, in order, without a flush.
TEST(JournalHandOver, RowsReachTheDiskAfterTheFramesHandOverInOrder) {
    platform::Log::SetEcho(false);
    const std::string dir = MakeTempDir("quibble-journal-");
    const std::string before = platform::Config::DataDir();
    platform::Config::SetDataDir(dir);
    {
        platform::Journal journal;
        // The writer is running and idle.
        journal.Append("analytics", "first", platform::Json::object());
        journal.Flush();
        std::vector<std::string> expected{"first"};
        for (int i = 0; i < 40; ++i) {
            expected.push_back(std::string(1, 'e') += std::to_string(i));
            journal.Append("analytics", expected.back(), platform::Json{{"i", i}});
        }
        platform::MainThread::HandOver();
        std::vector<std::string> names;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while ((names = NamesOnDisk(dir + "/journal.db")) != expected &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(names, expected);
    }
    platform::Config::SetDataDir(before);
    std::filesystem::remove_all(dir);
    platform::Log::SetEcho(true);
}

}  // namespace
