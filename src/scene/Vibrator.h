#pragma once
#include <cstdint>

#include "scene/Vibration.h"

// The Android vibrator service, reached through the platform's Java bridge.
class Vibrator {
public:
    static void Vibrate(int64_t milliseconds);
    static void Vibrate(Vibration vibration);
    static void Cancel();
    static bool IsAndroid();
};
