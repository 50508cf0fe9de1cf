#include "app/WindowBackend.h"

#include "platform/sdl/SdlWindow.h"

std::unique_ptr<platform::Backend> CreateWindowBackend(const Options& options) {
    platform::sdl::WindowOptions w;
    w.fullscreen = options.fullscreen;
    // Throws with the reason and a hint at --headless; the game does not start half-drawn.
    return std::make_unique<platform::sdl::SdlWindow>(w);
}
