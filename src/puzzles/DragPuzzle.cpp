#include "puzzles/DragPuzzle.h"

#include <cmath>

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
    if (auto hit = puzzle_input::Pick()) {
        objectSelected = hit.picked;
        TakeGrip(*hit.picked, posOld, startPosX, startPosY);
        isBeingHeld = true;
    }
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
