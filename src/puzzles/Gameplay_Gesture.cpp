/*
 * Walks through goals in order, testing only the one at next_, and wins when the last is done.
 * Each frame feeds the touch and motion tracker, deals with a tap on a wrong target, then lets
 * Reached test the current goal and Advance move on for as long as goals are met. Interface
 * reports come in through a listener between OnEnable and OnDisable and merely set heard_, which
 * the next frame reads. The values shakes_, heldSince_, heard_ and armed_ belong to the current
 * step, so Advance clears them together.
 */
#include "puzzles/Gameplay_Gesture.h"

#include <algorithm>
#include <cmath>

#include "platform/Clock.h"
#include "platform/Transform.h"

namespace {
constexpr int kRapidTaps = 5;
constexpr float kLongPressSeconds = 1;
constexpr float kWaitSeconds = 5;
constexpr float kHoldSeconds = 0.3f;
constexpr float kSpacingChange = 1.5f;
constexpr float kTwoFingerTravel = 2;
constexpr float kTiltDegrees = 30;
constexpr float kMinTapWindow = 0.3f;

float Or(float v, float fallback) {
    return v > 0 ? v : fallback;
}
// An empty detail accepts any detail: event "sound" alone matches whatever the report adds, while
// detail "off" matches only "off".
bool Matches(const GestureGoal& goal, const InterfaceEvent& e) {
    return goal.gesture == Gesture::Interface && e.name == goal.event &&
           (goal.detail.empty() || e.detail == goal.detail);
}
}  // namespace

// Level data is read and written by these names, so changing one breaks data that uses it. A new
// gesture needs an entry here and a case in Reached.
const std::vector<std::pair<const char*, Gesture>>& platform::FieldCodec<Gesture>::Names() {
    static const std::vector<std::pair<const char*, Gesture>> names{
        {"Tap", Gesture::Tap},
        {"DoubleTap", Gesture::DoubleTap},
        {"RapidTaps", Gesture::RapidTaps},
        {"LongPress", Gesture::LongPress},
        {"TwoFingerTap", Gesture::TwoFingerTap},
        {"TwoFingerDrag", Gesture::TwoFingerDrag},
        {"Pinch", Gesture::Pinch},
        {"Spread", Gesture::Spread},
        {"Shake", Gesture::Shake},
        {"Tilt", Gesture::Tilt},
        {"TurnOver", Gesture::TurnOver},
        {"Wait", Gesture::Wait},
        {"Interface", Gesture::Interface}};
    return names;
}

void GestureGoal::Describe(platform::FieldTable<GestureGoal>& t) {
    t.Field("gesture", &GestureGoal::gesture);
    t.Field("target", &GestureGoal::target);
    t.Field("count", &GestureGoal::count);
    t.Field("seconds", &GestureGoal::seconds);
    t.Field("distance", &GestureGoal::distance);
    t.Field("direction", &GestureGoal::direction);
    t.Field("angle", &GestureGoal::angle);
    t.Field("event", &GestureGoal::event);
    t.Field("detail", &GestureGoal::detail);
    t.Field("earlier", &GestureGoal::earlier);
    t.Field("show", &GestureGoal::show);
    t.Field("hide", &GestureGoal::hide);
}

void Gameplay_Gesture::Describe(platform::FieldTable<Gameplay_Gesture>& t) {
    t.Base<GameplayBase>();
    t.Field("goals", &Gameplay_Gesture::goals);
    t.Field("wrongTargets", &Gameplay_Gesture::wrongTargets);
    t.Field("listFalseIcon", &Gameplay_Gesture::listFalseIcon);
    t.Field("tapWindow", &Gameplay_Gesture::tapWindow);
}

void Gameplay_Gesture::OnEnable() {
    // The listener holds a reference, not a bare this, so a report that comes after the puzzle is
    // gone finds nothing to call.
    platform::ObjectRef<Gameplay_Gesture> self(this);
    listener_ = InterfaceEvents::Listen([self](const InterfaceEvent& e) {
        if (Gameplay_Gesture* puzzle = self.Get()) {
            puzzle->Hear(e);
        }
    });
}

void Gameplay_Gesture::OnDisable() {
    InterfaceEvents::Stop(listener_);
    listener_ = 0;
}

// Reports count only for the goal whose turn it is; one that comes too soon is dropped, unless its
// goal has earlier set and finds it in the history.
void Gameplay_Gesture::Hear(const InterfaceEvent& e) {
    if (HasWon() || next_ >= static_cast<int>(goals.size())) {
        return;
    }
    const GestureGoal& goal = goals[static_cast<size_t>(next_)];
    if (Matches(goal, e)) {
        // Heard while a popup pauses the level; the step is taken at the next frame.
        heard_ = true;
    }
}

void Gameplay_Gesture::OnFrame() {
    if (HasWon()) {
        return;
    }
    tracker_.tapWindow = std::max(tapWindow, kMinTapWindow);
    const bool paused = IsPaused();
    // The tracker is updated during a pause too and told of it, while shakes are added up only
    // when the level is live.
    tracker_.Update(platform::Clock::gameTime, platform::Clock::deltaTime, paused);
    const GestureTracker::Frame& f = tracker_.frame();
    if (!paused) {
        shakes_ += f.shakes;
        if (f.tapped && f.pressPick) {
            const auto wrong = std::find(wrongTargets.begin(), wrongTargets.end(), f.pressPick);
            if (wrong != wrongTargets.end()) {
                WrongMove(static_cast<size_t>(wrong - wrongTargets.begin()));
                // Ends the frame, so this tap cannot also satisfy a Tap goal that has no target.
                return;
            }
        }
    }
    // Interface steps are heard through popups; every other step needs the level live.
    while (next_ < static_cast<int>(goals.size())) {
        // Several goals may pass in one frame: two Interface goals with earlier set, both in the
        // history, are taken in one go.
        const GestureGoal& goal = goals[static_cast<size_t>(next_)];
        if ((paused && goal.gesture != Gesture::Interface) || !Reached(goal)) {
            break;
        }
        Advance();
    }
    // A last step taken under a popup wins at the first unpaused frame; an empty list does not
    // win.
    if (next_ >= static_cast<int>(goals.size()) && !goals.empty() && !paused) {
        Win();
    }
}

bool Gameplay_Gesture::OnTarget(const GestureGoal& goal) const {
    if (!goal.target) {
        return true;
    }
    const platform::GameObject* target = goal.target.Get();
    // A press that hit nothing has no chain of parents to climb, so a goal with a target fails.
    for (platform::Transform* t =
             tracker_.frame().pressPick ? &tracker_.frame().pressPick->transform() : nullptr;
         t; t = t->parent()) {
        if (&t->gameObject() == target) {
            return true;
        }
    }
    return false;
}

bool Gameplay_Gesture::Reached(const GestureGoal& goal) {
    const GestureTracker::Frame& f = tracker_.frame();
    // Steps that must last: the condition is timed from the frame it first held.
    auto lasting = [&](bool holds, float seconds) {
        // A break restarts the timing: with 0.3 seconds, a pose held from 10.0 to 10.2 and again
        // from 10.5 is reached at 10.8.
        if (!holds) {
            heldSince_ = -1;
            return false;
        }
        if (heldSince_ < 0) {
            heldSince_ = platform::Clock::gameTime;
        }
        return platform::Clock::gameTime - heldSince_ >= seconds;
    };
    switch (goal.gesture) {
        case Gesture::Tap:
            return f.tapped && OnTarget(goal);
        case Gesture::DoubleTap:
            return f.tapped && f.tapStreak >= 2 && OnTarget(goal);
        case Gesture::RapidTaps:
            return f.tapped && f.tapStreak >= (goal.count > 0 ? goal.count : kRapidTaps) &&
                   OnTarget(goal);
        case Gesture::LongPress:
            return f.holdSeconds >= Or(goal.seconds, kLongPressSeconds) && OnTarget(goal);
        case Gesture::TwoFingerTap:
            return f.twoFingerTap && OnTarget(goal);
        case Gesture::TwoFingerDrag: {
            if (!f.twoFingersDown || !OnTarget(goal)) {
                return false;
            }
            const float need = Or(goal.distance, kTwoFingerTravel);
            const float way = goal.direction.Length();
            if (way <= 0) {
                return f.twoFingerTravel.Length() >= need;
            }
            // Only travel along the wanted way counts. For direction (0, 5), d is (0, 1), so
            // travel (3, 1) scores 1 and misses the default 2, though its length is about 3.2.
            const platform::Vec2 d = goal.direction * (1 / way);
            return f.twoFingerTravel.x * d.x + f.twoFingerTravel.y * d.y >= need;
        }
        case Gesture::Pinch:
            return f.twoFingersDown && f.spacingChange <= -Or(goal.distance, kSpacingChange) &&
                   OnTarget(goal);
        case Gesture::Spread:
            return f.twoFingersDown && f.spacingChange >= Or(goal.distance, kSpacingChange) &&
                   OnTarget(goal);
        case Gesture::Shake:
            return shakes_ >= (goal.count > 0 ? goal.count : 1);
        case Gesture::Tilt: {
            // The sign of angle picks the side: -20 is met by a roll of -25 but not by 25, while 0
            // takes 30 or more either way.
            const bool tilted = goal.angle > 0   ? f.rollDegrees >= goal.angle
                                : goal.angle < 0 ? f.rollDegrees <= goal.angle
                                                 : std::fabs(f.rollDegrees) >= kTiltDegrees;
            return lasting(Turned(tilted), Or(goal.seconds, kHoldSeconds));
        }
        case Gesture::TurnOver:
            return lasting(Turned(f.faceDown), Or(goal.seconds, kHoldSeconds));
        case Gesture::Wait:
            return f.idleSeconds >= Or(goal.seconds, kWaitSeconds);
        case Gesture::Interface:
            if (goal.earlier && !heard_) {
                for (const InterfaceEvent& e : InterfaceEvents::History()) {
                    heard_ = heard_ || Matches(goal, e);
                }
            }
            return heard_;
    }
    return false;
}

// armed_ stays set once the pose was seen absent, until Advance clears it, so two steps in a row
// with the same pose need the phone to leave it in between.
bool Gameplay_Gesture::Turned(bool posed) {
    // The phone must come into the pose during the step: one held so since before counts not.
    if (!posed) {
        armed_ = true;
    }
    return posed && armed_;
}

void Gameplay_Gesture::Advance() {
    const GestureGoal& goal = goals[static_cast<size_t>(next_)];
    // show runs before hide, so an object in both lists ends up hidden.
    for (const auto& o : goal.show) {
        if (o) {
            o->SetActive(true);
        }
    }
    for (const auto& o : goal.hide) {
        if (o) {
            o->SetActive(false);
        }
    }
    ++next_;
    heard_ = false;
    heldSince_ = -1;
    shakes_ = 0;
    armed_ = false;
}

void Gameplay_Gesture::WrongMove(size_t index) {
    FreezeForWrongMove(index < listFalseIcon.size() ? listFalseIcon[index] : nullptr, 0.5f);
}

void Gameplay_Gesture::DumpState(platform::Json& out) const {
    out["reached"] = next_;
    out["goals"] = goals.size();
}
