/*
 * Decides a drop by its planar distance to triggerWin: WinsAt picks the win, and DropAnswers
 * chooses between a shaken and a silent return. A missing target counts as a loss.
 */
#include "puzzles/DragTargetPuzzle.h"

void DragTargetPuzzle::DropObject() {
    isBeingHeld = false;
    auto* o = objectSelected.Get();
    auto* target = triggerWin.Get();
    if (o && target && WinsAt(PlanarDistance(*target, *o))) {
        WinWithSelection();
        return;
    }
    if (DropAnswers()) {
        RejectDrop();
    } else {
        PutBack();
    }
}

void DragTargetPuzzle::DumpState(platform::Json& out) const {
    out["selected"] = objectSelected ? platform::Json(objectSelected->name) : platform::Json();
    out["isBeingHeld"] = isBeingHeld;
}
