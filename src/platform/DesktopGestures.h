#pragma once
#include "platform/Math.h"

namespace platform {

// The phone's gestures made with a mouse and keys, for development on the desktop:
// - the left button is the first finger; with Shift held it is two fingers side by side
//   (two-finger taps and drags), with Ctrl two fingers either side of the press whose spacing
//   grows as the mouse goes right and shrinks as it goes left (spread and pinch);
// - S shakes the phone, Left and Right tilt it 15° a press, F turns it over (and back), Up
//   stands it upright again.
// Positions are screen pixels, origin at the bottom left; events go to Input's queue.
class DesktopGestures {
public:
    enum class Fingers { One, SideBySide, Pinch };
    enum class Key { Shake, TiltLeft, TiltRight, TurnOver, Upright };
    static constexpr float kTiltStep = 15;  // degrees
    // As shares of the screen's width: side-by-side fingers, and a pinch's spacing at its press.
    static constexpr float kSideBySide = 0.075f;
    static constexpr float kPinchStart = 0.3f;

    void Press(Vec2 p, Fingers fingers, float screenWidth);
    void Move(Vec2 p);
    void Release(Vec2 p);
    void Press(Key key);

    float rollDegrees() const { return roll_; }
    bool faceDown() const { return faceDown_; }

private:
    void Place(Vec2 p, bool press);
    void SendGravity();

    Fingers fingers_ = Fingers::One;
    bool down_ = false;
    Vec2 anchor_;
    Vec2 at_[2];  // where the fingers were put last
    float width_ = 1080;
    float roll_ = 0;
    bool faceDown_ = false;
};

}  // namespace platform
