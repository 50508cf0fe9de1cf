// The phone's motion from accelerometer readings, and the desktop's stand-ins for gestures.
#include "platform/PhoneMotion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/DesktopGestures.h"
#include "platform/Input.h"

namespace {

using platform::Input;
using platform::Vec2;
using platform::Vec3;
constexpr float kG = platform::PhoneMotion::kStandardGravity;

class MotionTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
    // Feeds a steady reading for `seconds` at 100 Hz from `t`, then applies the frame.
    double Hold(platform::PhoneMotion& m, Vec3 reading, double t, double seconds) {
        for (double end = t + seconds; t < end; t += 0.01) {
            m.Feed(reading, t);
        }
        Input::BeginFrame();
        return t;
    }
};

TEST_F(MotionTest, DownPointsAwayFromWhatTheSensorReads) {
    struct Case {
        const char* pose;
        Vec3 reading;  // m/s², gravity included
        Vec3 down;     // in g
    };
    const Case cases[] = {
        {"upright", {0, kG, 0}, {0, -1, 0}},
        {"on its back", {0, 0, kG}, {0, 0, -1}},
        {"screen down", {0, 0, -kG}, {0, 0, 1}},
        {"right edge down", {-kG, 0, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        platform::PhoneMotion m;
        Hold(m, c.reading, 0, 1);
        const Vec3 g = Input::Gravity();
        EXPECT_NEAR(g.x, c.down.x, 0.02) << c.pose;
        EXPECT_NEAR(g.y, c.down.y, 0.02) << c.pose;
        EXPECT_NEAR(g.z, c.down.z, 0.02) << c.pose;
        EXPECT_EQ(Input::ShakesThisFrame(), 0) << c.pose;
    }
}

TEST_F(MotionTest, AJoltIsOneShakeAndTremorIsNone) {
    platform::PhoneMotion m;
    double t = Hold(m, {0, kG, 0}, 0, 0.5);
    // Hand tremor: a few tenths of a g either way.
    for (int i = 0; i < 50; ++i, t += 0.01) {
        m.Feed({(i % 2 ? 3.0f : -3.0f), kG, 0}, t);
    }
    Input::BeginFrame();
    EXPECT_EQ(Input::ShakesThisFrame(), 0);
    // A hard jolt back and forth within a fifth of a second is one shake.
    for (int i = 0; i < 20; ++i, t += 0.01) {
        m.Feed({(i % 2 ? 25.0f : -25.0f), kG, 0}, t);
    }
    Input::BeginFrame();
    EXPECT_EQ(Input::ShakesThisFrame(), 1);
    // Another after the gap is another shake; gravity is still upright once it settles.
    t = Hold(m, {0, kG, 0}, t, 0.5);
    m.Feed({30, kG, 0}, t);
    Hold(m, {0, kG, 0}, t + 0.01, 0.5);
    EXPECT_EQ(Input::ShakesThisFrame(), 1);
    EXPECT_NEAR(Input::Gravity().y, -1, 0.05);
}

TEST_F(MotionTest, BadReadingsAndFreeFallKeepTheLastDown) {
    platform::PhoneMotion m;
    double t = Hold(m, {0, kG, 0}, 0, 0.5);
    m.Feed({std::nanf(""), 0, 0}, t);
    Hold(m, {0, 0, 0}, t + 0.01, 1);
    EXPECT_NEAR(Input::Gravity().y, -1, 0.02);
}

TEST_F(MotionTest, DesktopKeysTiltTurnAndShake) {
    platform::DesktopGestures d;
    d.Press(platform::DesktopGestures::Key::TiltRight);
    d.Press(platform::DesktopGestures::Key::TiltRight);
    Input::BeginFrame();
    EXPECT_NEAR(Input::Gravity().x, 0.5f, 1e-3);  // 30° to the right
    for (int i = 0; i < 10; ++i) {
        d.Press(platform::DesktopGestures::Key::TiltLeft);
    }
    Input::BeginFrame();
    EXPECT_NEAR(Input::Gravity().x, -1, 1e-3);  // stops at 90°
    d.Press(platform::DesktopGestures::Key::TurnOver);
    Input::BeginFrame();
    EXPECT_NEAR(Input::Gravity().z, 1, 1e-3);
    d.Press(platform::DesktopGestures::Key::TurnOver);
    d.Press(platform::DesktopGestures::Key::Shake);
    Input::BeginFrame();
    EXPECT_NEAR(Input::Gravity().y, -1, 1e-3);
    EXPECT_EQ(Input::ShakesThisFrame(), 1);
}

TEST_F(MotionTest, DesktopMouseMakesTwoFingers) {
    using F = platform::DesktopGestures::Fingers;
    platform::DesktopGestures d;
    // Shift: side by side, moving together.
    d.Press({500, 800}, F::SideBySide, 1000);
    Input::BeginFrame();
    EXPECT_EQ(Input::FingersHeld(), 2);
    EXPECT_NEAR(Input::FingerPosition(1).x - Input::FingerPosition(0).x, 75, 0.01);
    d.Move({500, 1000});
    Input::BeginFrame();
    EXPECT_NEAR(Input::FingerPosition(0).y, 1000, 0.01);
    EXPECT_NEAR(Input::FingerPosition(1).y, 1000, 0.01);
    d.Release({500, 1000});
    Input::BeginFrame();
    EXPECT_EQ(Input::FingersHeld(), 0);
    EXPECT_TRUE(Input::FingerReleased(1));

    // Ctrl: either side of the press; right spreads, left pinches down to touching.
    d.Press({500, 800}, F::Pinch, 1000);
    Input::BeginFrame();
    EXPECT_NEAR(Input::FingerPosition(1).x - Input::FingerPosition(0).x, 300, 0.01);
    d.Move({600, 800});
    Input::BeginFrame();
    EXPECT_NEAR(Input::FingerPosition(1).x - Input::FingerPosition(0).x, 500, 0.01);
    d.Move({100, 700});
    Input::BeginFrame();
    EXPECT_NEAR(Input::FingerPosition(0).x, 500, 0.01);
    EXPECT_NEAR(Input::FingerPosition(1).x, 500, 0.01);
    d.Release({100, 700});
    // Without a modifier it is the plain pointer.
    d.Press({10, 20}, F::One, 1000);
    Input::BeginFrame();
    EXPECT_EQ(Input::FingersHeld(), 1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

}  // namespace
