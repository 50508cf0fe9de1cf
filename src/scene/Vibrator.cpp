#include "scene/Vibrator.h"

#include "platform/Log.h"

// Until the Java bridge lands: log each call.
void Vibrator::Vibrate(int64_t milliseconds) {
    platform::Log::Info("vibrate " + std::to_string(milliseconds));
}
void Vibrator::Vibrate(Vibration v) {
    platform::Log::Info("vibrate " + std::to_string(static_cast<int32_t>(v)));
}
void Vibrator::Cancel() {
    platform::Log::Info("cancel");
}
bool Vibrator::IsAndroid() {
    return false;
}
