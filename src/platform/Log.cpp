#include "platform/Log.h"

#include <cstdio>
#include <iostream>

namespace platform {
namespace {
struct LogState {
    std::mutex mutex;
    std::vector<Log::Line> capture;
    std::FILE* file = nullptr;
    bool echo = true;
};
LogState& State() {
    static LogState state;
    return state;
}
constexpr size_t kCaptureLimit = 20000;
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
    if (s.capture.size() >= kCaptureLimit) {
        s.capture.erase(s.capture.begin(), s.capture.begin() + kCaptureLimit / 2);
    }
    s.capture.push_back({level, std::string(text)});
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
