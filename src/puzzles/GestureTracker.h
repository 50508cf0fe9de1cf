#pragma once
#include "platform/GameObject.h"
#include "platform/Math.h"

// Reads the fingers and the phone's motion frame by frame into what gesture goals ask about:
// taps and their streaks, holds, two-finger taps, drags and spacing changes, shakes, the tilt,
// the phone turned over, and how long nothing has happened. Positions are world units.
class GestureTracker {
public:
    // A tap moves less than this and lasts at most kTapSeconds.
    static constexpr float kTapSlop = 0.4f;
    static constexpr float kTapSeconds = 0.4f;
    // Two fingers down and up within this time, moving less than kTapSlop, are a tap.
    static constexpr float kTwoFingerTapSeconds = 0.6f;
    // Taps in one streak land this near the streak's first.
    static constexpr float kStreakRadius = 1.0f;
    // A turn of the phone by more than this ends a wait (sensors jitter below it).
    static constexpr float kStillDegrees = 20;

    struct Frame {
        bool tapped = false;  // a tap ended this frame
        int tapStreak = 0;    // taps in a row, each within the window of the last
        platform::ObjectRef<platform::GameObject> pressPick;  // under the pointer's press
        float holdSeconds = 0;  // the pointer down and still (one finger)
        bool twoFingerTap = false;
        bool twoFingersDown = false;
        float spacingChange = 0;         // since both fingers came down
        platform::Vec2 twoFingerTravel;  // of the point between them
        int shakes = 0;
        float rollDegrees = 0;  // positive: the right edge lowered
        bool faceDown = false;
        float idleSeconds = 0;  // without a touch, shake or turn
    };

    // One frame; a paused puzzle hears nothing and its wait starts again.
    void Update(float now, float dt, bool paused);
    const Frame& frame() const { return frame_; }
    // The longest gap between the taps of a streak.
    float tapWindow = 0.4f;

private:
    Frame frame_;
    bool touching_ = false;
    float downTime_ = 0;
    platform::Vec2 downPoint_;
    float moved_ = 0;
    int mostFingers_ = 0;
    float lastTapTime_ = -1;
    platform::Vec2 streakPoint_;
    bool twoActive_ = false;
    float twoStart_ = 0;
    float startSpacing_ = 0;
    platform::Vec2 startCentre_;
    float twoMoved_ = 0;
    platform::Vec3 stillGravity_{0, -1, 0};
    bool started_ = false;
};
