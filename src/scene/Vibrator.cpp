#include "scene/Vibrator.h"

#include <stdexcept>

#include "platform/JavaBridge.h"
#include "platform/Log.h"

namespace {
// The player class, its current activity and the activity's vibrator service, taken once.
struct Handles {
    platform::JavaClass playerClass{platform::kPlayerClass};
    platform::JavaObject currentActivity =
        playerClass.GetStatic<platform::JavaObject>("currentActivity");
    platform::JavaObject vibrator =
        currentActivity.Call<platform::JavaObject>("getSystemService", std::string("vibrator"));
};

template <class F>
void WithVibrator(const char* what, F&& call) {
    try {
        static Handles handles;
        call(handles.vibrator);
    } catch (const std::exception& e) {
        // A bridge failure must not end the level that asked for the vibration.
        platform::Log::Error(std::string("Vibrator.") + what + ": " + e.what());
    }
}
}  // namespace

void Vibrator::Vibrate(int64_t milliseconds) {
    WithVibrator("Vibrate", [&](platform::JavaObject& v) { v.Call("vibrate", milliseconds); });
}

void Vibrator::Vibrate(Vibration vibration) {
    WithVibrator("Vibrate", [&](platform::JavaObject& v) {
        v.Call("vibrate", static_cast<int32_t>(vibration));
    });
}

void Vibrator::Cancel() {
    WithVibrator("Cancel", [](platform::JavaObject& v) { v.Call("cancel"); });
}

bool Vibrator::IsAndroid() {
#ifdef __ANDROID__
    return true;
#else
    return false;
#endif
}
