/*
 * Checks the camera's mapping between world units and screen pixels in both directions. Each case
 * sets the global screen size, converts a world point to the screen and then converts the expected
 * screen point back. The camera reads the size at the time of the call, so one camera serves all
 * the window shapes.
 */
#include "platform/Camera.h"

#include <gtest/gtest.h>

#include "platform/Input.h"
#include "platform/World.h"
#include "support/TestHost.h"

namespace {

using platform::Vec3;

class CameraTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        StartEmpty();
        camera = host->world().CreateObject("Main Camera")->AddComponent<platform::Camera>();
    }
    // The screen size is global, so the reference size is put back for whatever test runs next.
    void TearDown() override {
        platform::Screen::width = 1080;
        platform::Screen::height = 1920;
        HostTest::TearDown();
    }
    platform::Camera* camera = nullptr;
};

TEST_F(CameraTest, ScreenAndWorldMapThroughTheLetterboxedReferenceScreen) {
    struct Case {
        int width, height;
        Vec3 world, screen;
    };
    // The smaller of width/1080 and height/1920 sets the scale, and the centre stays in the
    // middle. At 540x960 a unit is 50 pixels: x = 270 + 50 = 320, y = 480 + 100 = 580. At
    // 2000x1920 it is 100: x = 1000 - 540 = 460.
    const Case cases[] = {
        // The reference screen: 100 pixels per unit, origin of the screen at the bottom left.
        {1080, 1920, {0, 0, 0}, {540, 960, 0}},
        {1080, 1920, {5.4f, 9.6f, 0}, {1080, 1920, 0}},
        {1080, 1920, {-5.4f, -9.6f, 3}, {0, 0, 3}},
        // The default window: half the pixels per unit.
        {540, 960, {1, 2, 0}, {320, 580, 0}},
        // A wide window shows bars left and right; a tall one above and below.
        {2000, 1920, {-5.4f, 0, 0}, {460, 960, 0}},
        {1080, 2400, {0, -9.6f, 0}, {540, 240, 0}},
    };
    for (const Case& k : cases) {
        platform::Screen::width = k.width;
        platform::Screen::height = k.height;
        const Vec3 s = camera->WorldToScreenPoint(k.world);
        EXPECT_NEAR(s.x, k.screen.x, 1e-3) << k.width << "x" << k.height;
        EXPECT_NEAR(s.y, k.screen.y, 1e-3) << k.width << "x" << k.height;
        // Depth passes through unchanged, so it is compared exactly.
        EXPECT_EQ(s.z, k.screen.z);
        const Vec3 w = camera->ScreenToWorldPoint(k.screen);
        EXPECT_NEAR(w.x, k.world.x, 1e-4) << k.width << "x" << k.height;
        EXPECT_NEAR(w.y, k.world.y, 1e-4) << k.width << "x" << k.height;
    }
}

TEST_F(CameraTest, AMovedCameraCentresItsPosition) {
    camera->transform().localPosition = {1, -2, -10};
    const Vec3 s = camera->WorldToScreenPoint({1, -2, 0});
    EXPECT_NEAR(s.x, 540, 1e-3);
    EXPECT_NEAR(s.y, 960, 1e-3);
    // 640 is 100 pixels right of the centre, one unit, added to the camera's x of 1.
    EXPECT_NEAR(camera->ScreenToWorldPoint({640, 960, 0}).x, 2, 1e-4);
}

}  // namespace
