#pragma once
#include "puzzles/GameplayBase.h"

// The touch play of the drag-to-target puzzles: one pick per touch, the grip, the drag at
// depth 10 and the put-back. Each puzzle decides what a drop means.
class DragPuzzle : public GameplayBase {
public:
    void OnFrame() override;
    void CheckHitObject() override;
    void DragObject() override;

protected:
    // The start position back, and nothing selected.
    void PutBack();

    bool isStartClick = false;
    float startPosX = 0;
    float startPosY = 0;
    platform::ObjectRef<platform::GameObject> objectSelected;
    bool isBeingHeld = false;
    platform::Vec3 posOld;
};

// Planar distance between two objects' origins, in 32-bit floats; depth is ignored.
float PlanarDistance(const platform::GameObject& a, const platform::GameObject& b);
