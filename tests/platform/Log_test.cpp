/*
 * These cases check the process-wide log: the format of a line, the file and its single rotated
 * copy, the complaint about a path that cannot be opened, and the bounded capture in memory. The
 * log is static, so echo, the open file and the capture carry over from one case to the next. Each
 * case therefore sets the echo it needs first, and those that open a file close it.
 */
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "platform/Files.h"
#include "support/TestHost.h"

namespace {

TEST(LogTest, LinesCarryAUtcTimeStampAndTheirLevel) {
    platform::Log::SetEcho(true);
    testing::internal::CaptureStderr();
    platform::Log::Info("first");
    platform::Log::Error("second");
    const std::string err = testing::internal::GetCapturedStderr();
    platform::Log::SetEcho(false);
    const std::string stamp = R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z )";
    // regex_match has to cover the whole text, so a stray extra line or a missing newline fails
    // too.
    EXPECT_TRUE(std::regex_match(err, std::regex(stamp + "I first\n" + stamp + "E second\n")))
        << err;
    const std::string dir = MakeTempDir("quibble-log-");
    platform::Log::OpenFile(dir + "/quibble.log");
    platform::Log::Info("into the file");
    platform::Log::CloseFile();
    const std::string text = platform::ReadTextFile(dir + "/quibble.log");
    EXPECT_TRUE(std::regex_match(text, std::regex(stamp + "I into the file\n"))) << text;
    std::filesystem::remove_all(dir);
}

TEST(LogTest, TheFileIsRotatedAtItsLimitKeepingOneOldFile) {
    platform::Log::SetEcho(false);
    const std::string dir = MakeTempDir("quibble-log-");
    const std::string path = dir + "/quibble.log";
    const auto size = [](const std::string& p) {
        // A missing file counts as 0 bytes, where file_size alone would throw.
        return std::filesystem::exists(p) ? std::filesystem::file_size(p) : 0;
    };
    platform::Log::OpenFile(path, 1000);
    for (int i = 0; i < 100; ++i) {
        // With its stamp a line takes about 75 bytes, so 100 lines come to some 7,500 and pass the
        // limit of 1000 several times.
        platform::Log::Info("line " + std::to_string(i) + std::string(40, '.'));
    }
    platform::Log::CloseFile();
    EXPECT_LT(size(path), 1000u);
    EXPECT_GE(size(path + ".1"), 1000u);
    // The old file ends less than one line past the limit: 14 lines of 75 bytes make 1050.
    EXPECT_LT(size(path + ".1"), 1100u);
    EXPECT_FALSE(std::filesystem::exists(path + ".2"));
    const std::string newest = platform::ReadTextFile(path);
    EXPECT_NE(newest.find("line 99."), std::string::npos);

    // A file already over the limit (an older game, a smaller setting) goes aside at opening.
    platform::Log::OpenFile(path, 1000);
    platform::Log::Info("first of the new file");
    // The one line just written is longer than 10 bytes, so this opening moves it to ".1", over
    // the older copy, and starts an empty file.
    platform::Log::OpenFile(path, 10);
    platform::Log::CloseFile();
    EXPECT_EQ(platform::ReadTextFile(path), "");
    EXPECT_NE(platform::ReadTextFile(path + ".1").find("first of the new file"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(LogTest, ALogFileThatCannotBeOpenedIsSaidOnceOnStderr) {
    platform::Log::SetEcho(false);
    platform::Log::ClearCapture();
    const std::string path = "/nonexistent-quibble-dir/quibble.log";
    testing::internal::CaptureStderr();
    platform::Log::OpenFile(path);
    platform::Log::OpenFile(path);
    platform::Log::Info("still captured");
    const std::string err = testing::internal::GetCapturedStderr();
    platform::Log::CloseFile();
    const std::string said = path + ": cannot open the log file (No such file or directory)";
    EXPECT_NE(err.find(said), std::string::npos) << err;
    // The first and the last match being the same place means there is just one.
    EXPECT_EQ(err.find(said), err.rfind(said)) << "said once: " << err;
    EXPECT_TRUE(platform::Log::Contains("still captured"));
}

// The capture lives in memory for the whole run: whatever is logged, it stays a few megabytes
// and keeps the newest lines.
TEST(LogCapture, IsBoundedInBytesAndKeepsTheNewest) {
    platform::Log::SetEcho(false);
    platform::Log::ClearCapture();
    // 200 lines of 300 KiB are about 58 MiB. Cut to 64 KiB each, no more than 64 of them fit in 4
    // MiB.
    const std::string big(300 * 1024, 'b');
    for (int i = 0; i < 200; ++i) {
        platform::Log::Info("line " + std::to_string(i) + " " + big);
    }
    platform::Log::Info("the last line");
    size_t bytes = 0;
    for (const auto& line : platform::Log::Captured()) {
        bytes += line.text.size();
        EXPECT_LE(line.text.size(), 64u * 1024);
    }
    EXPECT_LE(bytes, 4u * 1024 * 1024);
    // Finding the number shows that a cut line keeps its beginning.
    EXPECT_TRUE(platform::Log::Contains("line 199 bbb"));
    EXPECT_TRUE(platform::Log::Contains("the last line"));
    EXPECT_FALSE(platform::Log::Contains("line 0 "));
    platform::Log::ClearCapture();
    platform::Log::SetEcho(true);
}

}  // namespace
