#include "platform/JavaBridge.h"

#include <gtest/gtest.h>

#include "platform/Log.h"

namespace {

using platform::AndroidJavaClass;
using platform::AndroidJavaObject;

TEST(JavaBridgeTest, VibratorServiceLogsEachCallWithItsArgumentType) {
    platform::Log::SetEcho(false);
    platform::Log::ClearCapture();
    std::vector<int64_t> rumbles;
    platform::JavaBridge::SetRumble([&](int64_t ms) { rumbles.push_back(ms); });
    AndroidJavaClass player(platform::kPlayerClass);
    auto activity = player.GetStatic<AndroidJavaObject>("currentActivity");
    auto vibrator = activity.Call<AndroidJavaObject>("getSystemService", std::string("vibrator"));
    ASSERT_FALSE(vibrator.IsNull());
    vibrator.Call("vibrate", int64_t{200});
    vibrator.Call("vibrate", int32_t{250});
    vibrator.Call("cancel");
    EXPECT_TRUE(platform::Log::Contains("Vibrator: vibrate 200 ms (long)"));
    EXPECT_TRUE(platform::Log::Contains("Vibrator: vibrate 250 ms (int)"));
    EXPECT_TRUE(platform::Log::Contains("Vibrator: cancel"));
    EXPECT_EQ(rumbles, (std::vector<int64_t>{200, 250, 0}));
    platform::JavaBridge::SetRumble(nullptr);

    EXPECT_TRUE(activity.Call<AndroidJavaObject>("getSystemService", std::string("nfc")).IsNull());
    EXPECT_THROW(vibrator.Call("explode"), std::runtime_error);
    EXPECT_THROW(AndroidJavaClass("java.lang.Nope"), std::runtime_error);
    EXPECT_THROW(player.GetStatic<AndroidJavaObject>("nothing"), std::runtime_error);
}

}  // namespace
