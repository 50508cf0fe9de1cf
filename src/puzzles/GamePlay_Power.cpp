/*
 * Sweeps a marker between two local x limits and judges a tap by where the marker stands. Each
 * unpaused frame moves first and tests the tap afterwards, so the position just set is the one
 * judged. The two steps share speed: at 0 the marker stands still and further taps are ignored. A
 * miss queues an action that starts the sweep again, while a win queues none.
 */
#include "puzzles/GamePlay_Power.h"

#include <cmath>

#include "core/CounterHelper.h"
#include "platform/Clock.h"
#include "platform/anim/Animator.h"
#include "puzzles/LevelScreen.h"
#include "puzzles/PuzzleRandom.h"

void GamePlay_Power::Describe(platform::FieldTable<GamePlay_Power>& t) {
    t.Base<GameplayBase>();
    t.Field("maxPosX", &GamePlay_Power::maxPosX);
    t.Field("minPosX", &GamePlay_Power::minPosX);
    t.Field("speed", &GamePlay_Power::speed);
    t.Field("point1", &GamePlay_Power::point1);
    t.Field("point2", &GamePlay_Power::point2);
    t.Field("control", &GamePlay_Power::control);
    t.Field("timeReactive", &GamePlay_Power::timeReactive);
}

void GamePlay_Power::OnStart() {
    const int draw = puzzle_random::Range(1, 2);
    vector = draw == 1 ? platform::Vec2{-1, 0} : platform::Vec2{1, 0};
}

void GamePlay_Power::OnFrame() {
    if (IsPaused()) {
        return;
    }
    MoveAround();
    Stop();
}

void GamePlay_Power::MoveAround() {
    auto* marker = control.Get();
    if (!marker) {
        return;
    }
    platform::Transform& t = marker->transform();
    // The limits are checked before the move, so a step can overshoot one. The direction is set
    // and not flipped, so a marker still beyond the limit on the next frame keeps heading back.
    if (t.localPosition.x >= maxPosX) {
        vector = {-1, 0};
    } else if (t.localPosition.x <= minPosX) {
        vector = {1, 0};
    }
    const float dt = platform::Clock::deltaTime;
    const float mx = vector.x * dt * speed, my = vector.y * dt * speed;
    // Along the marker's own axes: its rotation applies, its scale does not.
    const float rad = t.rotation() * 3.14159265358979f / 180.0f;
    // With speed 3 and a frame of 0.02 s the step is 0.06; at a rotation of 90 degrees it goes
    // wholly into world y.
    const float c = std::cos(rad), s = std::sin(rad);
    const platform::Vec3 p = t.position();
    t.SetPosition({p.x + c * mx - s * my, p.y + s * mx + c * my, p.z});
}

void GamePlay_Power::Stop() {
    if (!puzzle_input::Pressed() || !(speed > 0)) {
        return;
    }
    if (!puzzle_input::Pick()) {
        return;
    }
    // Stopped before the outcome is known, so neither a win nor a miss leaves the marker moving or
    // lets a second tap in.
    speed = 0;
    const float x = control->transform().localPosition.x;
    // Both ends are exclusive and point1 must have the smaller local x; with the two swapped no
    // position wins.
    if (point1->transform().localPosition.x < x && x < point2->transform().localPosition.x) {
        Win();
        if (animator) {
            animator->SetBool("isWin", true);
        }
        return;
    }
    if (animator) {
        animator->SetBool("isFail", true);
    }
    if (objectFalse) {
        objectFalse->SetActive(true);
    }
    if (LevelScreen::current) {
        LevelScreen::current->PlayWrong();
    }
    // The action may run after this puzzle is gone, so it looks the object up through a reference
    // and does nothing if that comes back null.
    platform::ObjectRef<GamePlay_Power> self(this);
    CounterHelper::Instance()->QueueAction(
        timeReactive,
        [self] {
            GamePlay_Power* p = self.Get();
            if (!p) {
                return;
            }
            p->speed = 3;
            if (p->objectFalse) {
                p->objectFalse->SetActive(false);
            }
            if (p->animator) {
                p->animator->SetBool("isFail", false);
            }
        },
        1);
}

void GamePlay_Power::DumpState(platform::Json& out) const {
    out["speed"] = speed;
    out["direction"] = vector.x;
}
