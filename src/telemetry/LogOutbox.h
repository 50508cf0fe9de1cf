#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/Json.h"

// "log" messages that wait for the server's acknowledgement, so that a dropped connection
// loses none: each carries an event id ("eventId"), goes out again on every new connection
// until it is acknowledged, and the server keeps one copy per id.
class LogOutbox {
public:
    // At most limit messages wait; beyond it the oldest is given up (and counted).
    explicit LogOutbox(size_t limit = 1000);

    // Sets message's "eventId" and keeps it; returns its number for Sent/Acked/Lost.
    uint64_t Add(platform::Json& message);
    // The messages not on their way, oldest first; they count as sent from now on.
    std::vector<std::pair<uint64_t, platform::Json>> TakeUnsent();
    void Sent(uint64_t seq);
    void Acked(uint64_t seq);
    // Its connection was lost before the answer: it goes out again on the next one.
    void Lost(uint64_t seq);

    size_t Waiting() const { return waiting_.size(); }
    uint64_t GivenUp() const { return givenUp_; }
    const std::string& Prefix() const { return prefix_; }

private:
    struct Entry {
        platform::Json message;
        bool inFlight = false;
    };
    size_t limit_;
    std::string prefix_;  // random per launch: ids never repeat across launches or installs
    uint64_t next_ = 0;
    uint64_t givenUp_ = 0;
    std::map<uint64_t, Entry> waiting_;
};
