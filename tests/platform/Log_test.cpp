#include "platform/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

// The capture lives in memory for the whole run: whatever is logged, it stays a few megabytes
// and keeps the newest lines.
TEST(LogCapture, IsBoundedInBytesAndKeepsTheNewest) {
    Log::SetEcho(false);
    Log::ClearCapture();
    const std::string big(300 * 1024, 'b');
    for (int i = 0; i < 200; ++i) {
        Log::Info("line " + std::to_string(i) + " " + big);
    }
    Log::Info("the last line");
    size_t bytes = 0;
    for (const auto& line : Log::Captured()) {
        bytes += line.text.size();
        EXPECT_LE(line.text.size(), 64u * 1024);
    }
    EXPECT_LE(bytes, 4u * 1024 * 1024);
    EXPECT_TRUE(Log::Contains("line 199 bbb"));
    EXPECT_TRUE(Log::Contains("the last line"));
    EXPECT_FALSE(Log::Contains("line 0 "));
    Log::ClearCapture();
    Log::SetEcho(true);
}

}  // namespace
}  // namespace platform
