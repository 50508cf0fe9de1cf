#pragma once
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// UTC, ISO 8601 with milliseconds ("2026-12-25T05:34:52.790Z"): stamps from runs on different
// days and zones still sort.
std::string UtcTimeStamp(std::chrono::system_clock::time_point when);

// The platform log: ordinary and error lines to stderr, quibble.log and a capture for tests.
class Log {
public:
    enum class Level { Info, Error };
    struct Line {
        Level level;
        std::string text;
    };

    static void Info(std::string_view text);
    static void Error(std::string_view text);

    // Opens (appends to) the log file; lines before this go to stderr and the capture only.
    // A file that reaches maxBytes (0: no limit) becomes path + ".1", replacing the one
    // before, and a fresh file goes on.
    static void OpenFile(const std::string& path, uint64_t maxBytes = 0);
    static void CloseFile();
    // Tests turn stderr off to keep their output readable.
    static void SetEcho(bool echo);

    static std::vector<Line> Captured();
    static void ClearCapture();
    // True if any captured line contains the text.
    static bool Contains(std::string_view text);
    static bool ContainsError(std::string_view text);

private:
    static void Write(Level level, std::string_view text);
    static void OpenLocked(const std::string& path);
    static void RotateLocked();
};

}  // namespace platform
