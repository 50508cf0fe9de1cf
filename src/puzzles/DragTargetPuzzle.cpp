#include "puzzles/DragTargetPuzzle.h"

#include <cmath>

float PlanarDistance(const platform::GameObject& a, const platform::GameObject& b) {
    const platform::Vec3 pa = a.transform().position(), pb = b.transform().position();
    const float dx = pa.x - pb.x, dy = pa.y - pb.y;
    return std::sqrt(dx * dx + dy * dy);
}

void DragTargetPuzzle::OnFrame() {
    if (IsPaused()) {
        return;
    }
    RunTouchSteps(isStartClick, objectSelected);
}

void DragTargetPuzzle::CheckHitObject() {
    if (auto hit = puzzle_input::Pick()) {
        objectSelected = hit.picked;
        TakeGrip(*hit.picked, posOld, startPosX, startPosY);
        isBeingHeld = true;
    }
    isStartClick = true;
}

void DragTargetPuzzle::DragObject() {
    if (!isBeingHeld) {
        return;
    }
    if (auto* o = objectSelected.Get()) {
        MoveByGrip(*o, startPosX, startPosY, 10);
    }
}

void DragTargetPuzzle::PutBack() {
    if (auto* o = objectSelected.Get()) {
        o->transform().SetPosition(posOld);
    }
    objectSelected = nullptr;
}

void DragTargetPuzzle::DropObject() {
    isBeingHeld = false;
    auto* o = objectSelected.Get();
    auto* target = triggerWin.Get();
    if (o && target && WinsAt(PlanarDistance(*target, *o))) {
        WinWithSelection();
        return;
    }
    PutBack();
}

void DragTargetPuzzle::DumpState(platform::Json& out) const {
    out["selected"] = objectSelected ? platform::Json(objectSelected->name) : platform::Json();
    out["isBeingHeld"] = isBeingHeld;
}
