#include "platform/Log.h"

#include <cstdio>
#include <iostream>

#include "platform/LogThrottle.h"

namespace platform {
namespace {
struct LogState {
    std::mutex mutex;
    std::vector<Log::Line> capture;
    size_t captureBytes = 0;
    std::FILE* file = nullptr;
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

void Log::Info(std::string_view text) {
    Write(Level::Info, text);
}
void Log::Error(std::string_view text) {
    Write(Level::Error, text);
}

void Log::Write(Level level, std::string_view text) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    const char* tag = level == Level::Error ? "E " : "I ";
    if (s.echo) {
        std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(text.size()), text.data());
    }
    if (s.file) {
        std::fprintf(s.file, "%s%.*s\n", tag, static_cast<int>(text.size()), text.data());
        std::fflush(s.file);
    }
    std::string kept =
        CutUtf8(std::string(text.substr(0, kCaptureLineBytes + 4)), kCaptureLineBytes);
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

void Log::OpenFile(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) {
        std::fclose(s.file);
    }
    s.file = std::fopen(path.c_str(), "a");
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
