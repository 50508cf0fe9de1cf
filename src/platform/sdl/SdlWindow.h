#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Backend.h"

struct SDL_Window;
struct SDL_Renderer;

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
// HiDPI-aware window (F11 toggles full screen). Mouse and touch feed pointer 0; minimise, restore,
// focus and close become application events. Frames are paced at Clock::targetFrameRate; a frame
// that would show what is already shown is neither drawn nor presented.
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

private:
    void UpdateScreenSize();
    Vec2 ToScreen(float windowX, float windowY) const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    World* lastWorld_ = nullptr;
    bool minimized_ = false;
    // The finger that drives the pointer (the first one down); -1 while none is.
    int64_t pointerFinger_ = -1;
    bool hidden_ = false;
    std::chrono::steady_clock::time_point nextFrame_;
};

}  // namespace platform::sdl
