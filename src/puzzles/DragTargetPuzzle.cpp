/*
 * Judges a drop on a single target: the drop becomes a distance, WinsAt decides on it, and a
 * losing object is either shaken first or put straight back.
 */
#include "puzzles/DragTargetPuzzle.h"

#include <cmath>
#include <limits>

float DragTargetPuzzle::DropDistance(const platform::GameObject& target,
                                     const platform::GameObject& o) const {
    // Both sides must be above zero; one zero side is enough to fall back to the planar distance.
    if (!(dropArea.x > 0 && dropArea.y > 0)) {
        return PlanarDistance(target, o);
    }
    // Edges count as inside: with the target at x 1 and dropArea.x 4, origins from -1 to 3 land.
    const platform::Vec3 pt = target.transform().position(), po = o.transform().position();
    const bool inside =
        std::abs(po.x - pt.x) <= dropArea.x / 2 && std::abs(po.y - pt.y) <= dropArea.y / 2;
    return inside ? 0.0f : std::numeric_limits<float>::infinity();
}

void DragTargetPuzzle::DropObject() {
    isBeingHeld = false;
    auto* o = objectSelected.Get();
    auto* target = triggerWin.Get();
    if (o && target && WinsAt(DropDistance(*target, *o))) {
        WinWithSelection();
        return;
    }
    // A missing target or a selection that no longer resolves also ends up here, as a loss.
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
