#include "platform/JavaBridge.h"

#include <gtest/gtest.h>

#include "platform/Log.h"

namespace {

using platform::JavaClass;
using platform::JavaObject;

TEST(JavaBridgeTest, VibratorServiceLogsEachCallWithItsArgumentType) {
    platform::Log::SetEcho(false);
    platform::Log::ClearCapture();
    std::vector<int64_t> rumbles;
    // The hook refers to a local vector, so it is removed again before the test ends.
    platform::JavaBridge::SetRumble([&](int64_t ms) { rumbles.push_back(ms); });
    JavaClass player(platform::kPlayerClass);
    auto activity = player.GetStatic<JavaObject>("currentActivity");
    auto vibrator = activity.Call<JavaObject>("getSystemService", std::string("vibrator"));
    ASSERT_FALSE(vibrator.IsNull());
    // The C++ argument type picks the Java one: int64_t is logged as long, int32_t as int.
    vibrator.Call("vibrate", int64_t{200});
    vibrator.Call("vibrate", int32_t{250});
    vibrator.Call("cancel");
    EXPECT_TRUE(platform::Log::Contains("Vibrator: vibrate 200 ms (long)"));
    EXPECT_TRUE(platform::Log::Contains("Vibrator: vibrate 250 ms (int)"));
    EXPECT_TRUE(platform::Log::Contains("Vibrator: cancel"));
    // Cancel reaches the hook as a rumble of 0 ms.
    EXPECT_EQ(rumbles, (std::vector<int64_t>{200, 250, 0}));
    platform::JavaBridge::SetRumble(nullptr);

    // An unknown service is a null object; an unknown method, class or static field throws.
    EXPECT_TRUE(activity.Call<JavaObject>("getSystemService", std::string("nfc")).IsNull());
    EXPECT_THROW(vibrator.Call("explode"), std::runtime_error);
    EXPECT_THROW(JavaClass("java.lang.Nope"), std::runtime_error);
    EXPECT_THROW(player.GetStatic<JavaObject>("nothing"), std::runtime_error);
}

}  // namespace
