#pragma once
#include <memory>

#include "puzzles/GameplayBase.h"

namespace platform {
class Tween;
}

// The touch play of the drag-to-target puzzles: one pick per touch, the grip, the drag at
// depth 10 and the put-back. Each puzzle decides what a drop means.
class DragPuzzle : public GameplayBase {
public:
    void OnFrame() override;
    void CheckHitObject() override;
    void DragObject() override;

    // How long a wrong drop shakes before the object goes back, and how far it moves first.
    static constexpr float kShakeSeconds = 0.3f;
    static constexpr float kWrongDropDistance = 0.3f;

protected:
    // The start position back, and nothing selected.
    void PutBack();
    // A drop that lost: moved far enough, the object shakes where it landed and the wrong
    // sound plays before it goes back; a drop close to where it was picked goes back at once.
    void RejectDrop();

    bool isStartClick = false;
    float startPosX = 0;
    float startPosY = 0;
    platform::ObjectRef<platform::GameObject> objectSelected;
    bool isBeingHeld = false;
    platform::Vec3 posOld;

private:
    // Ends a running shake with its object back home (a new touch must not wait for it).
    void FinishShake();

    std::shared_ptr<platform::Tween> shake_;
    platform::ObjectRef<platform::GameObject> shaken_;
    platform::Vec3 shakenHome_;
};

// Planar distance between two objects' origins, in 32-bit floats; depth is ignored.
float PlanarDistance(const platform::GameObject& a, const platform::GameObject& b);
