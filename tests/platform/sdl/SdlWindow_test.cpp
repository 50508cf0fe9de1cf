// The real window's event mapping (needs a display: window.events runs it under Xvfb).
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/Input.h"

namespace {

using AppEvent = platform::Backend::AppEvent;

class WindowEvents : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) {
            GTEST_SKIP() << "needs a display";
        }
        platform::Input::Reset();
        window = std::make_unique<platform::sdl::SdlWindow>(platform::sdl::WindowOptions{});
        Drain();
    }
    void TearDown() override {
        window.reset();
        platform::Input::Reset();
    }
    // Every application event waiting now; the X server may add some of its own (focus).
    std::vector<AppEvent> Drain() {
        std::vector<AppEvent> out;
        for (AppEvent e = window->PollEvent(); e != AppEvent::None; e = window->PollEvent()) {
            out.push_back(e);
        }
        return out;
    }
    std::vector<AppEvent> After(Uint8 windowEvent) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = windowEvent;
        SDL_PushEvent(&e);
        return Drain();
    }
    static bool Has(const std::vector<AppEvent>& events, AppEvent e) {
        return std::find(events.begin(), events.end(), e) != events.end();
    }
    std::unique_ptr<platform::sdl::SdlWindow> window;
};

TEST_F(WindowEvents, WindowStepsBecomeApplicationSteps) {
    EXPECT_TRUE(Has(After(SDL_WINDOWEVENT_MINIMIZED), AppEvent::Pause));
    EXPECT_TRUE(Has(After(SDL_WINDOWEVENT_RESTORED), AppEvent::Resume));
    // Restoring a window that was only maximised is no resume.
    EXPECT_FALSE(Has(After(SDL_WINDOWEVENT_RESTORED), AppEvent::Resume));
    EXPECT_TRUE(Has(After(SDL_WINDOWEVENT_FOCUS_LOST), AppEvent::FocusLost));
    EXPECT_TRUE(Has(After(SDL_WINDOWEVENT_FOCUS_GAINED), AppEvent::FocusGained));
    EXPECT_TRUE(Has(After(SDL_WINDOWEVENT_CLOSE), AppEvent::Quit));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_TRUE(Has(Drain(), AppEvent::Quit));
}

TEST_F(WindowEvents, HiddenOrMinimisedIsOnePauseUntilBothAreBack) {
    EXPECT_TRUE(Has(After(SDL_WINDOWEVENT_HIDDEN), AppEvent::Pause));
    EXPECT_TRUE(Has(After(SDL_WINDOWEVENT_SHOWN), AppEvent::Resume));
    // X11 hides a window it minimises: one pause, and the resume only when both are undone.
    EXPECT_TRUE(Has(After(SDL_WINDOWEVENT_HIDDEN), AppEvent::Pause));
    EXPECT_FALSE(Has(After(SDL_WINDOWEVENT_MINIMIZED), AppEvent::Pause));
    EXPECT_FALSE(Has(After(SDL_WINDOWEVENT_SHOWN), AppEvent::Resume));
    EXPECT_TRUE(Has(After(SDL_WINDOWEVENT_RESTORED), AppEvent::Resume));
    EXPECT_FALSE(Has(After(SDL_WINDOWEVENT_SHOWN), AppEvent::Resume));
}

TEST_F(WindowEvents, MouseAndTouchDrivePointerZeroFromTheBottomLeft) {
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 0;
    down.button.y = 0;  // the window's top left
    SDL_PushEvent(&down);
    Drain();
    platform::Input::BeginFrame();
    EXPECT_TRUE(platform::Input::GetMouseButtonDown(0));
    EXPECT_NEAR(platform::Input::mousePosition().x, 0, 1);
    EXPECT_NEAR(platform::Input::mousePosition().y, platform::Screen::height, 1);

    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&up);
    Drain();
    platform::Input::BeginFrame();
    EXPECT_TRUE(platform::Input::GetMouseButtonUp(0));

    // Touches take the finger slots in the order they come down; a mouse event that SDL made
    // from a touch is ignored, the touch itself is the pointer.
    const auto touch = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    };
    touch(SDL_FINGERDOWN, 41, 0.25f, 1.0f);  // the bottom edge
    SDL_Event fromTouch = up;
    fromTouch.button.which = SDL_TOUCH_MOUSEID;
    SDL_PushEvent(&fromTouch);
    Drain();
    platform::Input::BeginFrame();
    EXPECT_TRUE(platform::Input::GetMouseButtonDown(0));
    EXPECT_NEAR(platform::Input::mousePosition().x, platform::Screen::width * 0.25f, 1);
    EXPECT_NEAR(platform::Input::mousePosition().y, 0, 1);

    // A second finger is finger 1: the pointer stays where it is, and lifting the second
    // releases only the second.
    touch(SDL_FINGERDOWN, 42, 0.9f, 0.5f);
    Drain();
    platform::Input::BeginFrame();
    EXPECT_EQ(platform::Input::FingersHeld(), 2);
    EXPECT_TRUE(platform::Input::FingerPressed(1));
    EXPECT_NEAR(platform::Input::FingerPosition(1).x, platform::Screen::width * 0.9f, 1);
    EXPECT_NEAR(platform::Input::mousePosition().x, platform::Screen::width * 0.25f, 1);
    touch(SDL_FINGERMOTION, 42, 0.8f, 0.5f);
    touch(SDL_FINGERUP, 42, 0.8f, 0.5f);
    Drain();
    platform::Input::BeginFrame();
    EXPECT_TRUE(platform::Input::FingerReleased(1));
    EXPECT_TRUE(platform::Input::GetMouseButton(0));
    EXPECT_FALSE(platform::Input::GetMouseButtonUp(0));
    // The next finger down takes the free slot again.
    touch(SDL_FINGERDOWN, 43, 0.6f, 0.5f);
    touch(SDL_FINGERUP, 41, 0.25f, 1.0f);
    Drain();
    platform::Input::BeginFrame();
    EXPECT_TRUE(platform::Input::FingerPressed(1));
    EXPECT_TRUE(platform::Input::GetMouseButtonUp(0));
}

// The keys and modifiers of the desktop make the phone's motion and second finger.
TEST_F(WindowEvents, KeysAndModifiersMakeThePhonesGestures) {
    const auto key = [](SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        SDL_PushEvent(&e);
    };
    key(SDLK_s);
    key(SDLK_RIGHT);
    Drain();
    platform::Input::BeginFrame();
    EXPECT_EQ(platform::Input::ShakesThisFrame(), 1);
    EXPECT_GT(platform::Input::Gravity().x, 0.2f);
    key(SDLK_f);
    Drain();
    platform::Input::BeginFrame();
    EXPECT_NEAR(platform::Input::Gravity().z, 1, 1e-3);

    SDL_SetModState(KMOD_LSHIFT);
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 270;
    down.button.y = 480;
    SDL_PushEvent(&down);
    Drain();
    SDL_SetModState(KMOD_NONE);
    platform::Input::BeginFrame();
    EXPECT_EQ(platform::Input::FingersHeld(), 2);
}

}  // namespace
