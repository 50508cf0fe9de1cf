#pragma once
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace platform {

// The main-thread queue: other threads post work here; the frame loop drains it first thing.
class MainThread {
public:
    static void Post(std::function<void()> work);
    // Runs everything posted so far; work posted while draining waits for the next drain.
    static void Drain();
    static size_t Pending();
    // Posted tasks run since start (tests tell a frame that handled posted work).
    static uint64_t RunCount();
    static void Clear();
};

}  // namespace platform
