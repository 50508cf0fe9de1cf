#pragma once
#include <chrono>
#include <cstdint>
#include <string>

namespace platform {

// Keeps a repeated log line from flooding the log: up to `burst` lines pass at once, then one
// per `interval` (a bucket of `burst` that refills one line per interval); a line that passes
// says how many were held back before it. Not thread-safe: one per thread or under a lock.
class LogThrottle {
public:
    using Clock = std::chrono::steady_clock;
    explicit LogThrottle(int burst = 10, Clock::duration interval = std::chrono::seconds(1))
        : burst_(burst), interval_(interval), tokens_(burst) {}

    // The line to log for this occurrence, or empty when it is held back.
    std::string Pass(const std::string& text, Clock::time_point now = Clock::now());

private:
    int burst_;
    Clock::duration interval_;
    double tokens_;
    bool started_ = false;
    Clock::time_point last_{};
    uint64_t heldBack_ = 0;
};

// text cut to at most max bytes at a UTF-8 character boundary, with "…" and the full length
// when it was cut.
std::string Shorten(const std::string& text, size_t max);
// The longest start of text of at most max bytes that ends at a UTF-8 character boundary.
std::string CutUtf8(const std::string& text, size_t max);

}  // namespace platform
