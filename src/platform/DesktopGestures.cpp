/*
 * Turns mouse drags and keys into touch, shake and gravity events on Input's queue. A drag runs
 * Press, Move and Release, and Place works out where each finger goes; the finger mode and width
 * are kept from Press, so changing them mid-drag has no effect. Keys other than shake change the
 * stored tilt, which SendGravity then sends whole.
 */
#include "platform/DesktopGestures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Input.h"

namespace platform {

void DesktopGestures::Press(Vec2 p, Fingers fingers, float screenWidth) {
    // Ignoring a second press keeps the mode, and so the fingers to release, matched to the first.
    if (down_) {
        return;
    }
    down_ = true;
    fingers_ = fingers;
    anchor_ = p;
    width_ = std::max(1.0f, screenWidth);
    Place(p, true);
}

void DesktopGestures::Move(Vec2 p) {
    if (!down_) {
        // The pointer still follows the mouse between presses.
        Input::Queue({Input::Event::Kind::Move, p, 0});
        return;
    }
    Place(p, false);
}

void DesktopGestures::Release(Vec2 p) {
    if (!down_) {
        return;
    }
    // Queues a last move so that the fingers lift from where the mouse is now.
    Place(p, false);
    down_ = false;
    Input::Queue({Input::Event::Kind::Release, at_[0], 0});
    if (fingers_ != Fingers::One) {
        Input::Queue({Input::Event::Kind::Release, at_[1], 1});
    }
}

void DesktopGestures::Place(Vec2 p, bool press) {
    const auto kind = press ? Input::Event::Kind::Press : Input::Event::Kind::Move;
    if (fingers_ == Fingers::One) {
        at_[0] = p;
        Input::Queue({kind, p, 0});
        return;
    }
    Vec2 centre = p;
    float gap = kSideBySide * width_;
    if (fingers_ == Fingers::Pinch) {
        centre = anchor_;
        // Each finger moves as far as the mouse: on a 1000-pixel width the gap starts at 300, is
        // 400 after 50 pixels right and stays 0 from 150 left.
        gap = std::max(0.0f, kPinchStart * width_ + 2 * (p.x - anchor_.x));
    }
    at_[0] = {centre.x - gap / 2, centre.y};
    at_[1] = {centre.x + gap / 2, centre.y};
    Input::Queue({kind, at_[0], 0});
    Input::Queue({kind, at_[1], 1});
}

void DesktopGestures::Press(Key key) {
    switch (key) {
        case Key::Shake:
            Input::Queue({Input::Event::Kind::Shake, {}});
            return;
        case Key::TiltLeft:
            roll_ = std::max(-90.0f, roll_ - kTiltStep);
            faceDown_ = false;
            break;
        case Key::TiltRight:
            roll_ = std::min(90.0f, roll_ + kTiltStep);
            faceDown_ = false;
            break;
        case Key::TurnOver:
            faceDown_ = !faceDown_;
            roll_ = 0;
            break;
        case Key::Upright:
            faceDown_ = false;
            roll_ = 0;
            break;
    }
    SendGravity();
}

void DesktopGestures::SendGravity() {
    const float rad = roll_ * std::numbers::pi_v<float> / 180;
    // Roll 0 gives (0, -1, 0) and roll 90 gives (1, 0, 0); face down ignores the roll.
    const Vec3 down = faceDown_ ? Vec3{0, 0, 1} : Vec3{std::sin(rad), -std::cos(rad), 0};
    Input::Queue({Input::Event::Kind::Gravity, {}, 0, down});
}

}  // namespace platform
