#pragma once
#include <optional>
#include <string>

#include "platform/Math.h"

namespace platform {

class World;
class GameObject;

// What a host needs from a backend: the SDL window, or nothing at all (headless).
class Backend {
public:
    enum class AppEvent { None, Quit, Pause, Resume, FocusLost, FocusGained };
    virtual ~Backend() = default;
    // Feeds input into platform::Input and reports one application event per call until None.
    virtual AppEvent PollEvent() { return AppEvent::None; }
    virtual void Draw(World& /*world*/) {}
    // Writes a PNG of the frame as shown; false (with a log line) when there is no frame.
    virtual bool Screenshot(const std::string& /*path*/) { return false; }
    // Waits for the next frame in window mode (vsync or the limiter).
    virtual void Pace() {}
    virtual bool HasWindow() const { return false; }
};

// The screen-pixel centre of an object: UI objects by their rect, others by their position
// through the main camera. The UI layer installs a resolver for its rect transforms.
using ScreenCenterResolver = std::optional<Vec2> (*)(GameObject&);
void SetScreenCenterResolver(ScreenCenterResolver resolver);
std::optional<Vec2> ScreenCenterOf(GameObject& object);
// World units to screen pixels through the main camera (or the reference view without one).
Vec2 WorldToScreen(Vec2 world);

}  // namespace platform
