/*
 * Puts the game in a desktop or phone window through SDL: it opens the window and its renderer,
 * turns SDL events into game input and app events, draws the world, and holds the frame rate.
 * Input takes three routes out of PollEvent: mouse and phone keys go to desktop_, fingers straight
 * to Input, and accelerometer readings to motion_. They share Screen's width and height, which
 * UpdateScreenSize keeps equal to the renderer's output so that touches and drawing use the same
 * pixels. Failures while opening are thrown from the constructor, whereas a missing accelerometer
 * is accepted.
 */
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <optional>
#include <stdexcept>
#include <thread>

#include "platform/Clock.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/render/ImageDecoder.h"
#include "platform/sdl/SdlRenderer.h"

namespace platform::sdl {
namespace {
// Keys that stand in for moving a phone. An empty result means the key has no such role, and
// PollEvent then offers it to keyListener_.
std::optional<DesktopGestures::Key> PhoneKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_s:
            return DesktopGestures::Key::Shake;
        case SDLK_LEFT:
            return DesktopGestures::Key::TiltLeft;
        case SDLK_RIGHT:
            return DesktopGestures::Key::TiltRight;
        case SDLK_f:
            return DesktopGestures::Key::TurnOver;
        case SDLK_UP:
            return DesktopGestures::Key::Upright;
        default:
            return std::nullopt;
    }
}
}  // namespace

// The order matters: the video subsystem, then the hints, which SDL reads when the renderer and
// its textures are made, then the window, the renderer, and last what depends on them.
SdlWindow::SdlWindow(const WindowOptions& options) {
    // Every slot has to read as free before the first touch, because FingerSlot hands out only
    // slots that hold kNoFinger.
    fingers_.fill(kNoFinger);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError() +
                                 " (is there a display? run with --headless to play without one)");
    }
    // SDL falls back to an invisible offscreen driver when there is no display; a player would
    // see nothing, so only take it when asked for by name.
    const char* video = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // The name has to match exactly: with SDL_VIDEODRIVER=dummy the dummy driver is kept, but with
    // the variable unset the same driver ends in the error below.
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
    // Hardware drivers come first, and they must support render targets, which the renderer uses
    // for masks. The hint has to be set before each attempt, since SDL reads it while creating the
    // renderer.
    for (const char* driver : {"opengl", "opengles2"}) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
        sdlRenderer_ =
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (sdlRenderer_) {
            break;
        }
    }
    if (!sdlRenderer_) {
        // The flags are 0 here because asking for acceleration would rule the software driver out.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, 0);
    }
    if (!sdlRenderer_) {
        // The message is copied before the window is destroyed, as that call may replace SDL's
        // error. The destructor does not run when a constructor throws, so the window is destroyed
        // by hand.
        const std::string why = SDL_GetError();
        SDL_DestroyWindow(window_);
        throw std::runtime_error("cannot create a renderer: " + why +
                                 " (run with --headless to play without one)");
    }
    renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_);
    OpenAccelerometer();
    Log::Info("Window: " + std::to_string(options.width) + "x" + std::to_string(options.height) +
              " on the " + renderer_->driverName() + " renderer");
    UpdateScreenSize();
    // Pace counts its deadlines from here, so the time spent opening the window is not taken for
    // lost frames.
    nextFrame_ = std::chrono::steady_clock::now();
}

// Keeps the first accelerometer that opens and passes over those that do not. Finding none is no
// error: PollEvent then ignores sensor events.
void SdlWindow::OpenAccelerometer() {
    // Phones have one; a desktop has none, and the keys stand in for it.
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) {
        return;
    }
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
            accelerometer_ = SDL_SensorOpen(i);
            if (accelerometer_) {
                Log::Info("Motion: the accelerometer is open");
                return;
            }
        }
    }
}

// Maps SDL's arbitrary finger ids to small, steady slot numbers. If fingers 7 and 9 come down they
// get slots 0 and 1; when 7 lifts, slot 0 is free for the next finger while 9 stays in slot 1.
// Known ids are looked up first, so one finger never holds two slots. Returns -1 when there is no
// slot, and the caller drops the event.
int SdlWindow::FingerSlot(int64_t id, bool down) {
    for (size_t i = 0; i < fingers_.size(); ++i) {
        if (fingers_[i] == id) {
            return int(i);
        }
    }
    if (!down) {
        return -1;  // a finger beyond the slots, or one that came down before the window
    }
    for (size_t i = 0; i < fingers_.size(); ++i) {
        if (fingers_[i] == kNoFinger) {
            fingers_[i] = id;
            return int(i);
        }
    }
    return -1;
}

// Takes things down in reverse order of use: the sensor before its subsystem, renderer_ before the
// SDL renderer it draws with, and that before its window.
SdlWindow::~SdlWindow() {
    if (accelerometer_) {
        SDL_SensorClose(accelerometer_);
    }
    SDL_QuitSubSystem(SDL_INIT_SENSOR);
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
    // A size of zero is ignored and the last good one stays, so code that divides by the screen
    // size keeps working.
    if (w > 0 && h > 0) {
        Screen::width = w;
        Screen::height = h;
    }
}

// For example, with a window of 800x600 points and an output of 1600x1200 pixels, both scales are
// 2, and the point (100, 50) becomes (200, 1200 - 100) = (200, 1100).
Vec2 SdlWindow::ToScreen(float x, float y) const {
    // Window points to drawable pixels (HiDPI), origin moved to the bottom left.
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    const float sx = float(Screen::width) / float(std::max(1, ww));
    const float sy = float(Screen::height) / float(std::max(1, wh));
    return {x * sx, float(Screen::height) - y * sy};
}

// Handles events until one concerns the whole app and returns that one, leaving the rest in SDL's
// queue. None means the queue is empty, so a caller that wants every event calls again until it
// gets None.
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
                        // Read before the flag is set, so that only the first of the two events
                        // reports a pause. Minimised then hidden gives one Pause; shown alone then
                        // gives nothing, and restored gives the Resume.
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
                        // Without wasAway, a shown event for a window that was never away would
                        // report a Resume with no Pause before it.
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
                // A key held down acts once: its automatic repeats would toggle fullscreen or
                // repeat a gesture over and over.
                if (e.key.repeat) {
                    break;
                }
                if (e.key.keysym.sym == SDLK_F11) {
                    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                    UpdateScreenSize();
                } else if (const auto key = PhoneKey(e.key.keysym.sym)) {
                    desktop_.Press(*key);
                } else if (keyListener_) {
                    keyListener_(SDL_GetKeyName(e.key.keysym.sym));
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                    // The modifiers are read only at the press; Move and Release pass a position
                    // alone. Ctrl wins when Shift is held too.
                    const SDL_Keymod mod = SDL_GetModState();
                    desktop_.Press(ToScreen(float(e.button.x), float(e.button.y)),
                                   (mod & KMOD_CTRL)    ? DesktopGestures::Fingers::Pinch
                                   : (mod & KMOD_SHIFT) ? DesktopGestures::Fingers::SideBySide
                                                        : DesktopGestures::Fingers::One,
                                   float(Screen::width));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                    desktop_.Release(ToScreen(float(e.button.x), float(e.button.y)));
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) {
                    desktop_.Move(ToScreen(float(e.motion.x), float(e.motion.y)));
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                // Only a finger coming down may claim a slot. Movement or release of an unknown
                // finger gets -1 and is dropped.
                const int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                if (slot < 0) {
                    break;
                }
                // SDL gives touch positions as fractions of the window from its top left, so they
                // are scaled by the output size and y is flipped: at a height of 1200, y = 0.25
                // becomes 900.
                const Vec2 p{e.tfinger.x * Screen::width, (1 - e.tfinger.y) * Screen::height};
                const auto kind = e.type == SDL_FINGERDOWN ? Input::Event::Kind::Press
                                  : e.type == SDL_FINGERUP ? Input::Event::Kind::Release
                                                           : Input::Event::Kind::Move;
                Input::Queue({kind, p, slot});
                if (e.type == SDL_FINGERUP) {
                    // Freed only after the release is queued, so that the release still carries
                    // the slot its press had.
                    fingers_[size_t(slot)] = kNoFinger;
                }
                break;
            }
            case SDL_SENSORUPDATE:
                // Other sensors may report through the same event, so the instance id has to
                // match. The time is passed in seconds: 2500 ticks become 2.5.
                if (accelerometer_ && e.sensor.which == SDL_SensorGetInstanceID(accelerometer_)) {
                    motion_.Feed({e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]},
                                 double(SDL_GetTicks64()) / 1000.0);
                }
                break;
            default:
                break;
        }
    }
    return AppEvent::None;
}

void SdlWindow::Draw(World& world) {
    // Kept for Screenshot as a plain pointer, without ownership: this world must still exist when
    // a screenshot is taken.
    lastWorld_ = &world;
    UpdateScreenSize();
    // A frame where nothing moved, changed or was touched shows what is already shown: no
    // draw, no present (the frame loop and the clocks go on).
    if (renderer_->DrawWorldIfChanged(world)) {
        SDL_RenderPresent(sdlRenderer_);
    }
}

// Returns false when there is no world to draw, no pixels come back, no decoder is set or saving
// throws; only the last is logged.
bool SdlWindow::Screenshot(const std::string& path) {
    // Draw the current state again without presenting, then read it back: the frame as shown.
    World* world = lastWorld_ ? lastWorld_ : (World::HasCurrent() ? &World::Current() : nullptr);
    if (!world) {
        return false;
    }
    // DrawWorld draws unconditionally, unlike DrawWorldIfChanged. That is needed here because the
    // back buffer's contents are undefined after a present.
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

// Sleeps until a deadline that advances by one fixed step per frame, so the time a frame took is
// absorbed and small errors do not add up. A target rate of zero or less means 60.
void SdlWindow::Pace() {
    const int fps = Clock::targetFrameRate > 0 ? Clock::targetFrameRate : 60;
    const auto step = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / fps));
    nextFrame_ += step;
    const auto now = std::chrono::steady_clock::now();
    // At 50 frames per second the step is 20 ms. A deadline 10 ms past is kept, so the next frame
    // makes up for it; one 30 ms past is moved to now, and the lost time is dropped.
    if (nextFrame_ < now - step) {
        nextFrame_ = now;  // fell behind: do not rush to catch up
    }
    std::this_thread::sleep_until(nextFrame_);
}

}  // namespace platform::sdl
