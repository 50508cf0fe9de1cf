/*
 * Moves a picked object with the finger and puts it back after a losing drop, at once or after a
 * short shake. OnFrame feeds the touch steps, which call the pick and the drag here and leave the
 * drop to the derived puzzle. posOld holds the pick position that both put-back paths rely on, so
 * it has to stay unchanged until the drop is settled.
 */
#include "puzzles/DragPuzzle.h"

#include <cmath>
#include <numbers>

#include "platform/Tween.h"
#include "puzzles/LevelScreen.h"

float PlanarDistance(const platform::GameObject& a, const platform::GameObject& b) {
    const platform::Vec3 pa = a.transform().position(), pb = b.transform().position();
    const float dx = pa.x - pb.x, dy = pa.y - pb.y;
    return std::sqrt(dx * dx + dy * dy);
}

void DragPuzzle::OnFrame() {
    if (IsPaused()) {
        return;
    }
    RunTouchSteps(isStartClick, objectSelected);
}

void DragPuzzle::CheckHitObject() {
    // Must come before the pick: otherwise TakeGrip could store a mid-shake position as the
    // object's home.
    FinishShake();
    if (auto hit = puzzle_input::Pick()) {
        objectSelected = hit.picked;
        TakeGrip(*hit.picked, posOld, startPosX, startPosY);
        isBeingHeld = true;
    }
    // Set on a miss too, so a finger that slides onto an object later in the same touch does not
    // pick it up.
    isStartClick = true;
}

void DragPuzzle::DragObject() {
    if (!isBeingHeld) {
        return;
    }
    if (auto* o = objectSelected.Get()) {
        MoveByGrip(*o, startPosX, startPosY, 10);
    }
}

void DragPuzzle::PutBack() {
    if (auto* o = objectSelected.Get()) {
        o->transform().SetPosition(posOld);
    }
    objectSelected = nullptr;
}

void DragPuzzle::RejectDrop() {
    platform::GameObject* o = objectSelected.Get();
    if (!o) {
        return;
    }
    const platform::Vec3 dropped = o->transform().position();
    // A drop offset by (0.1, 0.2) is about 0.22 away, below 0.3, so it goes back without shake or
    // sound.
    if (std::hypot(dropped.x - posOld.x, dropped.y - posOld.y) < kWrongDropDistance) {
        PutBack();
        return;
    }
    objectSelected = nullptr;
    // Settles an earlier shake while shaken_ and shakenHome_ still describe its object; they are
    // overwritten just below.
    FinishShake();
    if (LevelScreen::current) {
        LevelScreen::current->PlayWrong();
    }
    shaken_ = o;
    shakenHome_ = posOld;
    const platform::ObjectRef<platform::GameObject> shaken(o);
    shake_ = platform::Tween::Start(
        0, 1, kShakeSeconds,
        [shaken, dropped](float t) {
            // Three fading wobbles sideways.
            constexpr float kAmount = 0.15f;
            // At t = 0.25 this is 0.15 * 0.75 * sin(1.5 pi) = -0.1125; at t = 1 the factor 1 - t
            // makes it zero.
            const float dx = kAmount * (1 - t) * std::sin(t * 6 * std::numbers::pi_v<float>);
            if (auto* g = shaken.Get()) {
                g->transform().SetPosition({dropped.x + dx, dropped.y, dropped.z});
            }
        },
        this, platform::Ease::Linear);
    const platform::ObjectRef<DragPuzzle> self(this);
    shake_->onComplete = [self] {
        if (DragPuzzle* puzzle = self.Get()) {
            puzzle->FinishShake();
        }
    };
}

void DragPuzzle::FinishShake() {
    if (shake_) {
        shake_->Kill();
        shake_.reset();
    }
    if (auto* o = shaken_.Get()) {
        o->transform().SetPosition(shakenHome_);
    }
    shaken_ = nullptr;
}
