#pragma once
#include <chrono>
#include <functional>
#include <thread>

namespace testing_support {

// For work on real threads (SDK workers, sockets, child processes, background loads), which
// game-time frames can outrun: runs `step` (one frame, a queue drain, or nothing) and sleeps
// `pause` until `done` holds or `wall` of wall time has passed. True when `done` held.
inline bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds wall,
                      const std::function<void()>& step = {},
                      std::chrono::milliseconds pause = std::chrono::milliseconds(1)) {
    const auto deadline = std::chrono::steady_clock::now() + wall;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        if (step) {
            step();
        }
        std::this_thread::sleep_for(pause);
    }
    return true;
}

}  // namespace testing_support
