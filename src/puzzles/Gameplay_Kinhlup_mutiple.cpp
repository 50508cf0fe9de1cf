/*
 * Collects the targets a dragged object is dropped on, over as many drops as needed, and wins when
 * all are found. listWinID carries the found indices between drops and also tells the hint which
 * marker comes next.
 */
#include "puzzles/Gameplay_Kinhlup_mutiple.h"

#include <algorithm>

void Gameplay_Kinhlup_mutiple::Describe(platform::FieldTable<Gameplay_Kinhlup_mutiple>& t) {
    t.Base<GameplayBase>();
    t.Field("triggerWin", &Gameplay_Kinhlup_mutiple::triggerWin);
    t.Field("listObjectsShow", &Gameplay_Kinhlup_mutiple::listObjectsShow);
}

void Gameplay_Kinhlup_mutiple::OnStart() {
    countHint = static_cast<int>(hints.size());
}

void Gameplay_Kinhlup_mutiple::OnFrame() {
    if (IsPaused()) {
        return;
    }
    RunTouchSteps(isStartClick, objectSelected);
    ShowFirstUnfoundMarker(listWinID, countHint);
}

void Gameplay_Kinhlup_mutiple::DropObject() {
    isBeingHeld = false;
    auto* magnifier = objectSelected.Get();
    if (!magnifier) {
        return;
    }
    for (size_t i = 0; i < triggerWin.size(); ++i) {
        const int id = static_cast<int>(i);
        auto* target = triggerWin[i].Get();
        // The loop does not stop at the first match, so one drop between two close targets can
        // find both. The search keeps an index from being added twice, which the size comparison
        // below relies on.
        if (target && PlanarDistance(*target, *magnifier) < snapSensivity &&
            std::find(listWinID.begin(), listWinID.end(), id) == listWinID.end()) {
            if (i < listObjectsShow.size() && listObjectsShow[i]) {
                listObjectsShow[i]->SetActive(true);
            }
            listWinID.push_back(id);
        }
    }
    if (listWinID.size() == triggerWin.size()) {
        // The last drop leaves the object where it landed.
        Win();
        return;
    }
    PutBack();
}

void Gameplay_Kinhlup_mutiple::DumpState(platform::Json& out) const {
    out["found"] = listWinID;
}
