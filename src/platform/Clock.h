#pragma once
#include <cstdint>

namespace platform {

// The frame clocks. Game time is read at the start of the frame and is the same for every
// read within it. The headless host advances both clocks by a fixed step.
struct Clock {
    static inline float gameTime = 0;
    // The exact sum of the frames, which gameTime is rounded from: a float sum of 1/60 s steps
    // runs 5% fast after 4.5 hours and stops after 3 days, and with it every wait in game time.
    static inline double gameSeconds = 0;
    static inline float deltaTime = 0;
    static inline double realTime = 0;
    static inline float realDeltaTime = 0;
    static inline uint64_t frameCount = 0;
    static inline int targetFrameRate = 60;
    static void AdvanceGameTime(float seconds) {
        gameSeconds += seconds;
        gameTime = static_cast<float>(gameSeconds);
    }
    static void Reset() {
        gameTime = 0;
        gameSeconds = 0;
        deltaTime = 0;
        realTime = 0;
        realDeltaTime = 0;
        frameCount = 0;
        targetFrameRate = 60;
    }
};

}  // namespace platform
