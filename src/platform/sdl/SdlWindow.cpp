#include "platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <stdexcept>
#include <thread>

#include "platform/Clock.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/render/ImageDecoder.h"
#include "platform/sdl/SdlRenderer.h"

namespace platform::sdl {

SdlWindow::SdlWindow(const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError() +
                                 " (is there a display? run with --headless to play without one)");
    }
    // SDL falls back to an invisible offscreen driver when there is no display; a player would
    // see nothing, so only take it when asked for by name.
    const char* video = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (video && (SDL_strcmp(video, "offscreen") == 0 || SDL_strcmp(video, "dummy") == 0) &&
        !(asked && SDL_strcmp(asked, video) == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error(
            "cannot open a window: no display found (DISPLAY and WAYLAND_DISPLAY are unset); "
            "run with --headless to play without one");
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Naming the driver turns batching off unless asked for; sprites need it.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // Mouse events made from touches would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    Uint32 flags = SDL_WINDOW_RESIZABLE | (options.highDpi ? SDL_WINDOW_ALLOW_HIGHDPI : 0);
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    window_ = SDL_CreateWindow("Quibble", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.width, options.height, flags);
    if (!window_) {
        throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError() +
                                 " (run with --headless to play without one)");
    }
    for (const char* driver : {"opengl", "opengles2"}) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
        sdlRenderer_ =
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (sdlRenderer_) {
            break;
        }
    }
    if (!sdlRenderer_) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, 0);
    }
    if (!sdlRenderer_) {
        const std::string why = SDL_GetError();
        SDL_DestroyWindow(window_);
        throw std::runtime_error("cannot create a renderer: " + why +
                                 " (run with --headless to play without one)");
    }
    renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_);
    Log::Info("Window: " + std::to_string(options.width) + "x" + std::to_string(options.height) +
              " on the " + renderer_->driverName() + " renderer");
    UpdateScreenSize();
    nextFrame_ = std::chrono::steady_clock::now();
}

SdlWindow::~SdlWindow() {
    renderer_.reset();
    if (sdlRenderer_) {
        SDL_DestroyRenderer(sdlRenderer_);
    }
    if (window_) {
        SDL_DestroyWindow(window_);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::UpdateScreenSize() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
    if (w > 0 && h > 0) {
        Screen::width = w;
        Screen::height = h;
    }
}

Vec2 SdlWindow::ToScreen(float x, float y) const {
    // Window points to drawable pixels (HiDPI), origin moved to the bottom left.
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    const float sx = float(Screen::width) / float(std::max(1, ww));
    const float sy = float(Screen::height) / float(std::max(1, wh));
    return {x * sx, float(Screen::height) - y * sy};
}

Backend::AppEvent SdlWindow::PollEvent() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                return AppEvent::Quit;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    // Minimised and hidden are one pause: the first starts it, and it ends
                    // when neither holds (X11 sends both, in either order).
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN: {
                        const bool wasAway = minimized_ || hidden_;
                        (e.window.event == SDL_WINDOWEVENT_HIDDEN ? hidden_ : minimized_) = true;
                        if (!wasAway) {
                            return AppEvent::Pause;
                        }
                        break;
                    }
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN: {
                        renderer_->Invalidate();
                        const bool wasAway = minimized_ || hidden_;
                        (e.window.event == SDL_WINDOWEVENT_SHOWN ? hidden_ : minimized_) = false;
                        if (wasAway && !minimized_ && !hidden_) {
                            return AppEvent::Resume;
                        }
                        break;
                    }
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        return AppEvent::FocusLost;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        return AppEvent::FocusGained;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        UpdateScreenSize();
                        renderer_->Invalidate();
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        // The window system may have lost what was shown.
                        renderer_->Invalidate();
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        return AppEvent::Quit;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
                    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                    UpdateScreenSize();
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                    Input::Queue({e.type == SDL_MOUSEBUTTONDOWN ? Input::Event::Kind::Press
                                                                : Input::Event::Kind::Release,
                                  ToScreen(float(e.button.x), float(e.button.y))});
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) {
                    Input::Queue(
                        {Input::Event::Kind::Move, ToScreen(float(e.motion.x), float(e.motion.y))});
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                // While one finger drives the pointer, the others do nothing.
                if (pointerFinger_ >= 0 && e.tfinger.fingerId != pointerFinger_) {
                    break;
                }
                if (e.type == SDL_FINGERDOWN) {
                    pointerFinger_ = e.tfinger.fingerId;
                } else if (e.type == SDL_FINGERUP) {
                    pointerFinger_ = -1;
                }
                const Vec2 p{e.tfinger.x * Screen::width, (1 - e.tfinger.y) * Screen::height};
                const auto kind = e.type == SDL_FINGERDOWN ? Input::Event::Kind::Press
                                  : e.type == SDL_FINGERUP ? Input::Event::Kind::Release
                                                           : Input::Event::Kind::Move;
                Input::Queue({kind, p});
                break;
            }
            default:
                break;
        }
    }
    return AppEvent::None;
}

void SdlWindow::Draw(World& world) {
    lastWorld_ = &world;
    UpdateScreenSize();
    // A frame where nothing moved, changed or was touched shows what is already shown: no
    // draw, no present (the frame loop and the clocks go on).
    if (renderer_->DrawWorldIfChanged(world)) {
        SDL_RenderPresent(sdlRenderer_);
    }
}

bool SdlWindow::Screenshot(const std::string& path) {
    // Draw the current state again without presenting, then read it back: the frame as shown.
    World* world = lastWorld_ ? lastWorld_ : (World::HasCurrent() ? &World::Current() : nullptr);
    if (!world) {
        return false;
    }
    renderer_->DrawWorld(*world);
    DecodedImage img = renderer_->ReadPixels();
    auto decoder = ImageDecoder::Get();
    if (img.rgba.empty() || !decoder) {
        return false;
    }
    try {
        decoder->SavePng(path, img);
    } catch (const std::exception& e) {
        Log::Error(std::string("screenshot: ") + e.what());
        return false;
    }
    Log::Info("Screenshot: " + path + " (" + std::to_string(img.width) + "x" +
              std::to_string(img.height) + ")");
    return true;
}

void SdlWindow::Pace() {
    const int fps = Clock::targetFrameRate > 0 ? Clock::targetFrameRate : 60;
    const auto step = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / fps));
    nextFrame_ += step;
    const auto now = std::chrono::steady_clock::now();
    if (nextFrame_ < now - step) {
        nextFrame_ = now;  // fell behind: do not rush to catch up
    }
    std::this_thread::sleep_until(nextFrame_);
}

}  // namespace platform::sdl
