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

    // A mouse event that SDL made from a touch is ignored; the touch itself is the pointer.
    SDL_Event fromTouch = down;
    fromTouch.type = SDL_MOUSEBUTTONUP;
    fromTouch.button.which = SDL_TOUCH_MOUSEID;
    SDL_PushEvent(&fromTouch);
    SDL_Event finger{};
    finger.type = SDL_FINGERMOTION;
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 1.0f;  // the bottom edge
    SDL_PushEvent(&finger);
    Drain();
    platform::Input::BeginFrame();
    EXPECT_TRUE(platform::Input::GetMouseButton(0));
    EXPECT_FALSE(platform::Input::GetMouseButtonUp(0));
    EXPECT_NEAR(platform::Input::mousePosition().x, platform::Screen::width * 0.25f, 1);
    EXPECT_NEAR(platform::Input::mousePosition().y, 0, 1);

    // A second finger while the first is down moves nothing and releases nothing.
    SDL_Event first{};
    first.type = SDL_FINGERDOWN;
    first.tfinger.fingerId = 1;
    first.tfinger.x = 0.5f;
    first.tfinger.y = 0.5f;
    SDL_Event second = first;
    second.tfinger.fingerId = 2;
    second.tfinger.x = 0.9f;
    SDL_Event secondUp = second;
    secondUp.type = SDL_FINGERUP;
    for (SDL_Event* e : {&first, &second, &secondUp}) {
        SDL_PushEvent(e);
    }
    Drain();
    platform::Input::BeginFrame();
    EXPECT_TRUE(platform::Input::GetMouseButton(0));
    EXPECT_FALSE(platform::Input::GetMouseButtonUp(0));
    EXPECT_NEAR(platform::Input::mousePosition().x, platform::Screen::width * 0.5f, 1);
}

}  // namespace
