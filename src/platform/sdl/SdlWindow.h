#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Backend.h"
#include "platform/DesktopGestures.h"
#include "platform/Input.h"
#include "platform/PhoneMotion.h"

struct SDL_Window;
struct SDL_Renderer;
struct _SDL_Sensor;

namespace platform::sdl {

class SdlRenderer;

struct WindowOptions {
    bool fullscreen = false;
    int width = 540;
    int height = 960;
    // Drawable pixels at the display's density. A browser without WebGL draws through a
    // surface of the window's size, which only fills a canvas of that size.
    bool highDpi = true;
};

// The desktop window: the 1080x1920 reference screen in a 9:16 play area of a resizable,
// HiDPI-aware window (F11 toggles full screen). Touches feed the input's finger slots in the
// order they come down; the mouse and keys make the phone's gestures (DesktopGestures); the
// phone's accelerometer, where there is one, feeds its motion. Minimise, restore, focus and
// close become application events. Frames are paced at Clock::targetFrameRate; a frame that
// would show what is already shown is neither drawn nor presented.
class SdlWindow : public Backend {
public:
    // Throws std::runtime_error saying why the window could not be made.
    explicit SdlWindow(const WindowOptions& options);
    ~SdlWindow() override;

    AppEvent PollEvent() override;
    void Draw(World& world) override;
    bool Screenshot(const std::string& path) override;
    void Pace() override;
    bool HasWindow() const override { return true; }

    SdlRenderer& renderer() { return *renderer_; }
    // Keys that are no phone gesture, by SDL's key name ("F1"), for development tools.
    void SetKeyListener(std::function<void(const std::string&)> listener) {
        keyListener_ = std::move(listener);
    }

private:
    void UpdateScreenSize();
    void OpenAccelerometer();
    // The input slot of a touch by SDL's finger id; a new finger takes the first free one.
    int FingerSlot(int64_t id, bool down);
    Vec2 ToScreen(float windowX, float windowY) const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    World* lastWorld_ = nullptr;
    bool minimized_ = false;
    static constexpr int64_t kNoFinger = -1;
    std::array<int64_t, Input::kFingers> fingers_{};
    DesktopGestures desktop_;
    PhoneMotion motion_;
    _SDL_Sensor* accelerometer_ = nullptr;
    std::function<void(const std::string&)> keyListener_;
    bool hidden_ = false;
    std::chrono::steady_clock::time_point nextFrame_;
};

}  // namespace platform::sdl
