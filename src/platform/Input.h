#pragma once
#include <functional>
#include <vector>

#include "platform/Math.h"

namespace platform {

// Touches and the phone's motion. Finger 0 is the pointer (the mouse, or the first finger
// down): pressed, held and released in this frame, and its position in screen pixels with the
// origin at the bottom left. Further fingers have slots of their own; the game's UI never takes
// them. The motion is where "down" points in the phone's frame (x right, y up, z out of the
// screen, in g) and the shakes of this frame.
class Input {
public:
    static constexpr int kFingers = 5;

    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();

    // Backends queue events; the frame loop applies them at its input phase.
    struct Event {
        enum class Kind { Move, Press, Release, Gravity, Shake } kind;
        Vec2 position;
        int finger = 0;  // Move, Press, Release: 0 is the pointer
        Vec3 gravity;    // Gravity: the new "down", in g
    };
    static void Queue(Event e);
    static void BeginFrame();
    static void Reset();
    // Every event as it is applied (the recorder of --record); empty to stop.
    static void SetObserver(std::function<void(const Event&)> observer);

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
    static bool SceneTaken();
    static bool ScenePressed();
    static bool SceneHeld();
    static bool SceneReleased();

    // Any finger, 0 included, as the backend gave it (not consumed by the UI).
    static bool FingerPressed(int finger);
    static bool FingerHeld(int finger);
    static bool FingerReleased(int finger);
    static Vec2 FingerPosition(int finger);
    static int FingersHeld();

    static Vec3 Gravity();
    static int ShakesThisFrame();
    // Whether any touch or motion event arrived for this frame.
    static bool AnyEventThisFrame();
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
