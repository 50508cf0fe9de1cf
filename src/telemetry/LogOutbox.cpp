/*
 * Holds log messages until the server acknowledges them, up to a fixed limit. Add numbers and
 * stores a message, TakeUnsent hands out those not in flight and marks them, Acked removes one,
 * and Lost makes it available to TakeUnsent again.
 */
#include "telemetry/LogOutbox.h"

#include <random>

#include "platform/Log.h"

// A limit of 0 is raised to 1, so that Add never evicts the message it has just stored.
LogOutbox::LogOutbox(size_t limit) : limit_(limit < 1 ? 1 : limit) {
    std::random_device device;
    std::mt19937_64 rng((static_cast<uint64_t>(device()) << 32) ^ device());
    static const char* kHex = "0123456789abcdef";
    for (uint64_t bits = rng(), i = 0; i < 16; ++i, bits >>= 4) {
        prefix_ += kHex[bits & 15];
    }
    prefix_ += '-';
}

uint64_t LogOutbox::Add(platform::Json& message) {
    uint64_t seq = next_++;
    // Written before the copy is stored, so the caller's message and any resend carry the same id.
    message["eventId"] = prefix_ + std::to_string(seq);
    waiting_.emplace(seq, Entry{message, false});
    while (waiting_.size() > limit_) {
        waiting_.erase(waiting_.begin());
        // A long outage: what happened last matters most when the link comes back.
        if (++givenUp_ <= 10 || givenUp_ % 1000 == 0) {
            // Losses 1 to 10 are logged, then only 1000, 2000 and so on, to keep the log readable.
            platform::Log::Error("Telemetry: " + std::to_string(limit_) +
                                 " logs wait for the server; gave up the oldest (" +
                                 std::to_string(givenUp_) + " so far)");
        }
    }
    return seq;
}

std::vector<std::pair<uint64_t, platform::Json>> LogOutbox::TakeUnsent() {
    std::vector<std::pair<uint64_t, platform::Json>> out;
    for (auto& [seq, entry] : waiting_) {
        if (!entry.inFlight) {
            entry.inFlight = true;
            out.emplace_back(seq, entry.message);
        }
    }
    return out;
}

void LogOutbox::Sent(uint64_t seq) {
    // The entry may already have been evicted by Add, so an unknown number is ignored.
    if (auto it = waiting_.find(seq); it != waiting_.end()) {
        it->second.inFlight = true;
    }
}

void LogOutbox::Acked(uint64_t seq) {
    waiting_.erase(seq);
}

void LogOutbox::Lost(uint64_t seq) {
    if (auto it = waiting_.find(seq); it != waiting_.end()) {
        it->second.inFlight = false;
    }
}
