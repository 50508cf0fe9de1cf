#pragma once
#include <vector>

#include "platform/Math.h"

namespace platform {

// Pointer 0, from the mouse or touch: pressed, held and released in this frame, and the
// position in screen pixels with the origin at the bottom left.
class Input {
public:
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();

    // Backends queue events; the frame loop applies them at its input phase.
    struct Event {
        enum class Kind { Move, Press, Release } kind;
        Vec2 position;
    };
    static void Queue(Event e);
    static void BeginFrame();
    static void Reset();
    // UI and overlays take the press they handle, so the UI below never sees it.
    static void ConsumePointer();
    static bool Consumed();
    // Held and released in this frame, even when taken: the UI that took a touch follows it.
    static bool RawHeld();
    static bool RawReleased();
    // Views that stand above the game itself (an SDK's own screens) keep the touch from the
    // scene too, until it ends. The game's own UI does not: the mechanics read the pointer
    // directly, and the game pauses them where they must not see it.
    static void TakeFromScene();
    static bool ScenePressed();
    static bool SceneHeld();
    static bool SceneReleased();
};

// The screen in pixels (the window's drawable size, or the reference 1080x1920 headless).
struct Screen {
    static inline int width = 1080;
    static inline int height = 1920;
    // Pixels at each edge kept clear of notches, rounded corners and the home bar (a phone
    // browser's safe-area insets); none on the desktop and headless.
    static inline float insetLeft = 0, insetTop = 0, insetRight = 0, insetBottom = 0;
};

}  // namespace platform
