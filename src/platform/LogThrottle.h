#pragma once
#include <chrono>
#include <cstdint>
#include <string>

namespace platform {

// Keeps a repeated log line from flooding the log: the first `burst` occurrences pass, then at
// most one per `interval`, which says how many were held back. Not thread-safe: one per thread
// or under the owner's lock.
class LogThrottle {
public:
    using Clock = std::chrono::steady_clock;
    explicit LogThrottle(int burst = 10, Clock::duration interval = std::chrono::seconds(1))
        : burst_(burst), interval_(interval) {}

    // The line to log for this occurrence (text with a count of the held-back ones), or empty
    // when it is held back.
    std::string Pass(const std::string& text, Clock::time_point now = Clock::now());
    uint64_t Count() const { return count_; }

private:
    int burst_;
    Clock::duration interval_;
    uint64_t count_ = 0;
    uint64_t heldBack_ = 0;
    Clock::time_point last_{};
};

// text cut to at most max bytes at a UTF-8 character boundary, with "…" and the full length
// when it was cut.
std::string Shorten(const std::string& text, size_t max);
// The longest start of text of at most max bytes that ends at a UTF-8 character boundary.
std::string CutUtf8(const std::string& text, size_t max);

}  // namespace platform
