/*
 * Turns each frame's pointer, finger, gravity and shake readings into one Frame of gesture
 * results. Update clears the one-frame results and reads the tilt first, so both stay current
 * during a pause, which ends the call early. After that the one-finger press, the two-finger
 * gesture and the idle wait are followed in turn. The first two keep separate state and can both
 * be under way on the same touch.
 */
#include "puzzles/GestureTracker.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "puzzles/PuzzleInput.h"

namespace {
float Degrees(float radians) {
    return radians * 180 / std::numbers::pi_v<float>;
}
float AngleBetween(platform::Vec3 a, platform::Vec3 b) {
    const float la = a.Length(), lb = b.Length();
    // A zero vector has no direction, so it counts as no turn and the division below is never by
    // zero.
    if (la <= 0 || lb <= 0) {
        return 0;
    }
    const float c = (a.x * b.x + a.y * b.y + a.z * b.z) / (la * lb);
    // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN.
    return Degrees(std::acos(std::clamp(c, -1.0f, 1.0f)));
}
}  // namespace

void GestureTracker::Update(float now, float dt, bool paused) {
    Frame& f = frame_;
    f.tapped = false;
    f.twoFingerTap = false;
    f.shakes = 0;
    const platform::Vec3 g = puzzle_input::Gravity();
    const float length = g.Length();
    // Gravity with half its length along x gives asin(0.5), a roll of 30 degrees.
    f.rollDegrees = length > 0 ? Degrees(std::asin(std::clamp(g.x / length, -1.0f, 1.0f))) : 0;
    f.faceDown = length > 0 && g.z / length > 0.7f;
    // The first reading replaces the default reference, so the way the phone is held at the start
    // is not taken for a turn.
    if (!started_) {
        started_ = true;
        stillGravity_ = g;
    }
    // Drops any gesture under way, so a press begun before the pause cannot end as a tap after it.
    // The tap streak and the last pick are kept.
    if (paused) {
        touching_ = twoActive_ = false;
        f.holdSeconds = f.spacingChange = 0;
        f.twoFingersDown = false;
        f.twoFingerTravel = {};
        f.idleSeconds = 0;
        stillGravity_ = g;
        return;
    }

    const platform::Vec2 point = puzzle_input::WorldPoint().xy();
    const int fingers = puzzle_input::FingersHeld();
    if (puzzle_input::Pressed()) {
        touching_ = true;
        downTime_ = now;
        downPoint_ = point;
        moved_ = 0;
        mostFingers_ = 0;
        const puzzle_input::Hit hit = puzzle_input::Pick();
        f.pressPick = hit.collider;
    }
    if (touching_) {
        mostFingers_ = std::max(mostFingers_, fingers);
        // Keeps the largest distance so far: a finger that wanders off and comes back is no longer
        // still.
        moved_ = std::max(moved_, platform::Vec2::Distance(point, downPoint_));
        const bool still = moved_ < kTapSlop && mostFingers_ <= 1;
        f.holdSeconds = puzzle_input::Held() && still ? now - downTime_ : 0;
        if (puzzle_input::Released()) {
            touching_ = false;
            f.holdSeconds = 0;
            if (still && now - downTime_ <= kTapSeconds) {
                // The gap runs from one tap's end to the next. With a window of 0.4, taps ending
                // at 1.0, 1.3 and 1.6 in one place reach a streak of 3, and one at 2.1 starts
                // again at 1.
                const bool streak = lastTapTime_ >= 0 && now - lastTapTime_ <= tapWindow &&
                                    platform::Vec2::Distance(point, streakPoint_) <= kStreakRadius;
                f.tapStreak = streak ? f.tapStreak + 1 : 1;
                // Only the first tap sets the point, so a streak cannot creep across the screen.
                if (!streak) {
                    streakPoint_ = point;
                }
                lastTapTime_ = now;
                f.tapped = true;
            }
        }
    }

    const bool both = puzzle_input::FingerHeld(0) && puzzle_input::FingerHeld(1);
    const platform::Vec2 p0 = puzzle_input::FingerWorldPoint(0).xy();
    const platform::Vec2 p1 = puzzle_input::FingerWorldPoint(1).xy();
    const platform::Vec2 centre = (p0 + p1) * 0.5f;
    // twoActive_ outlasts the lifting of one finger, so putting it back continues from the first
    // baseline.
    if (both && !twoActive_) {
        twoActive_ = true;
        twoStart_ = now;
        startSpacing_ = platform::Vec2::Distance(p0, p1);
        startCentre_ = centre;
        twoMoved_ = 0;
    }
    f.twoFingersDown = both;
    if (twoActive_) {
        if (both) {
            f.spacingChange = platform::Vec2::Distance(p0, p1) - startSpacing_;
            f.twoFingerTravel = centre - startCentre_;
            twoMoved_ =
                std::max({twoMoved_, f.twoFingerTravel.Length(), std::fabs(f.spacingChange)});
        }
        // Waits for the last finger, because two fingers seldom lift on the same frame.
        if (fingers == 0) {
            twoActive_ = false;
            f.twoFingerTap = now - twoStart_ <= kTwoFingerTapSeconds && twoMoved_ < kTapSlop;
            f.spacingChange = 0;
            f.twoFingerTravel = {};
        }
    }

    f.shakes = puzzle_input::Shakes();
    const bool turned = AngleBetween(g, stillGravity_) > kStillDegrees;
    // The reference moves only after a full turn, so slow tilting adds up: 15 degrees and then 10
    // more the same way make 25 and end the wait.
    if (turned) {
        stillGravity_ = g;
    }
    if (puzzle_input::Touched() || f.shakes > 0 || turned) {
        f.idleSeconds = 0;
    } else {
        f.idleSeconds += dt;
    }
}
