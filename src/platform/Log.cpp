/*
 * Writes each log line to up to three places: stderr, an optional file that rotates by size, and a
 * bounded capture in memory that can be searched. Info and Error both go through Write, which
 * holds the one mutex for the whole line, so lines from several threads do not mix. The mutex is
 * not recursive: RotateLocked and OpenLocked expect the caller to hold it and must not call the
 * public methods.
 */
#include "platform/Log.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>

#include "platform/LogThrottle.h"

namespace platform {
namespace {
struct LogState {
    std::mutex mutex;
    std::vector<Log::Line> capture;
    size_t captureBytes = 0;
    std::FILE* file = nullptr;
    std::string path;
    uint64_t fileBytes = 0;
    uint64_t maxFileBytes = 0;  // 0: never rotated
    std::string unopenable;     // the last log file that could not be opened
    bool echo = true;
};
LogState& State() {
    static LogState state;
    return state;
}
constexpr size_t kCaptureLimit = 20000;

// The capture lives in memory: bounded in bytes too, whatever the lines hold.
constexpr size_t kCaptureBytes = 4 * 1024 * 1024;
constexpr size_t kCaptureLineBytes = 64 * 1024;
}  // namespace

// Splits one millisecond count into whole seconds and a remainder, so both parts come from the
// same instant: 1500 ms gives 1970-01-01T00:00:01.500Z. gmtime_r fills a local tm, which keeps
// this usable from several threads without a lock.
std::string UtcTimeStamp(std::chrono::system_clock::time_point when) {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
    const auto secs = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buf[80];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                  static_cast<int>(ms % 1000));
    return buf;
}

void Log::Info(std::string_view text) {
    Write(Level::Info, text);
}
void Log::Error(std::string_view text) {
    Write(Level::Error, text);
}

void Log::Write(Level level, std::string_view text) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    const char* tag = level == Level::Error ? "E" : "I";
    const std::string stamp = UtcTimeStamp(std::chrono::system_clock::now());
    if (s.echo) {
        std::fprintf(stderr, "%s %s %.*s\n", stamp.c_str(), tag, static_cast<int>(text.size()),
                     text.data());
    }
    if (s.file) {
        const int n = std::fprintf(s.file, "%s %s %.*s\n", stamp.c_str(), tag,
                                   static_cast<int>(text.size()), text.data());
        // Flushed per line, so a crash of the process does not lose lines already logged.
        std::fflush(s.file);
        // fprintf returns a negative number on failure, which must not reach the unsigned total.
        s.fileBytes += n > 0 ? static_cast<uint64_t>(n) : 0;
        // Checked after the write, so a line is never split between files; the file may pass the
        // bound by part of its last line.
        if (s.maxFileBytes > 0 && s.fileBytes >= s.maxFileBytes) {
            RotateLocked();
        }
    }
    // Only the captured copy is shortened. The substr keeps a huge text from being copied whole,
    // and its four spare bytes leave an overlong line above the limit, so CutUtf8 still has
    // something to cut.
    std::string kept =
        CutUtf8(std::string(text.substr(0, kCaptureLineBytes + 4)), kCaptureLineBytes);
    // Dropping half at a time keeps the costly erase at the front of the vector rare: at 20000
    // lines, 10000 go. The half is rounded up, so a single remaining line goes too and each pass
    // makes progress.
    while (!s.capture.empty() &&
           (s.capture.size() >= kCaptureLimit || s.captureBytes + kept.size() > kCaptureBytes)) {
        // The older half goes.
        auto half = s.capture.begin() + static_cast<long>((s.capture.size() + 1) / 2);
        for (auto it = s.capture.begin(); it != half; ++it) {
            s.captureBytes -= it->text.size();
        }
        s.capture.erase(s.capture.begin(), half);
    }
    s.captureBytes += kept.size();
    s.capture.push_back({level, std::move(kept)});
}

// The full file becomes quibble.log.1 (the one before goes) and a fresh one is started.
void Log::RotateLocked() {
    auto& s = State();
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    const std::string old = s.path + ".1";
    // On POSIX, rename replaces an existing .1 file, so one older log is kept at most.
    if (std::rename(s.path.c_str(), old.c_str()) != 0) {
        // Kept bounded all the same: the log starts again.
        std::remove(s.path.c_str());
    }
    // If this fails, file stays null and logging goes on without it.
    OpenLocked(s.path);
}

void Log::OpenFile(const std::string& path, uint64_t maxBytes) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    s.maxFileBytes = maxBytes;
    OpenLocked(path);
    // The file is opened for appending, so one left by an earlier run may already be at the bound;
    // it is rotated before the first new line.
    if (s.file && s.maxFileBytes > 0 && s.fileBytes >= s.maxFileBytes) {
        RotateLocked();
    }
}

void Log::OpenLocked(const std::string& path) {
    auto& s = State();
    s.path = path;
    s.file = std::fopen(path.c_str(), "a");
    s.fileBytes = 0;
    if (s.file) {
        // The size already on disk counts towards the bound.
        std::fseek(s.file, 0, SEEK_END);
        const long end = std::ftell(s.file);
        s.fileBytes = end > 0 ? static_cast<uint64_t>(end) : 0;
    }
    if (!s.file && s.unopenable != path) {
        // Said once per file, on stderr whatever the echo: the file is where it would go.
        s.unopenable = path;
        const std::string line = path + ": cannot open the log file (" + std::strerror(errno) +
                                 "); no file keeps the log";
        // Written directly rather than through Error, which would wait for the mutex the caller
        // already holds.
        std::fprintf(stderr, "%s E %s\n", UtcTimeStamp(std::chrono::system_clock::now()).c_str(),
                     line.c_str());
        s.capture.push_back({Level::Error, line});
    }
}

void Log::CloseFile() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
}

void Log::SetEcho(bool echo) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

std::vector<Log::Line> Log::Captured() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Returns a copy made under the lock, so callers can walk it while other threads log.
    return s.capture;
}

void Log::ClearCapture() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.capture.clear();
    s.captureBytes = 0;
}

bool Log::Contains(std::string_view text) {
    for (const auto& line : Captured()) {
        if (line.text.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool Log::ContainsError(std::string_view text) {
    for (const auto& line : Captured()) {
        if (line.level == Level::Error && line.text.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace platform
