#pragma once
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace platform {

// The main-thread queue: other threads post work here; the frame loop drains it first thing.
// The other direction goes through hand-overs: work the main thread queues for other threads
// (events to send, rows to write) is passed on once per frame rather than once per item.
class MainThread {
public:
    static void Post(std::function<void()> work);
    // Runs everything posted so far; work posted while draining waits for the next drain.
    // Then runs the hand-overs, so a loop that only drains still passes work on.
    static void Drain();
    static size_t Pending();
    // Posted tasks run since start (tests tell a frame that handled posted work).
    static uint64_t RunCount();
    static void Clear();

    using HandOverId = uint64_t;
    // handOver runs on the main thread at the end of every frame and after every drain.
    static HandOverId AddHandOver(std::function<void()> handOver);
    static void RemoveHandOver(HandOverId id);
    static void HandOver();
};

}  // namespace platform
