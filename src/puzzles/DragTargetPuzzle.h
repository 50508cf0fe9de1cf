#pragma once
#include "puzzles/DragPuzzle.h"

// The one-target drag puzzles: the drop's distance to the target decides.
class DragTargetPuzzle : public DragPuzzle {
public:
    platform::ObjectRef<platform::GameObject> triggerWin;
    // A box (world units) centred on the target: with one, a drop lands on the target when the
    // object's origin is inside it, so that a wide thing in the picture (hills, a table) takes
    // a drop anywhere along it; without, within snapSensivity of the target's origin.
    platform::Vec2 dropArea{0, 0};

    static void Describe(platform::FieldTable<DragTargetPuzzle>& t) {
        t.Base<GameplayBase>();
        t.Field("triggerWin", &DragTargetPuzzle::triggerWin);
        t.Field("dropArea", &DragTargetPuzzle::dropArea);
    }

    void DropObject() override;
    void DumpState(platform::Json& out) const override;

protected:
    // How far the drop is from the target: the planar distance, or with a drop area 0 inside
    // it and infinity outside.
    float DropDistance(const platform::GameObject& target, const platform::GameObject& o) const;
    // Whether a drop at distance d from the target wins; called with a selection.
    virtual bool WinsAt(float d) const = 0;
    // Runs the win for the dropped object.
    virtual void WinWithSelection() { Win(); }
    // Whether a drop answers the level, so that a losing one is told off (shake, sound); a
    // magnifier's drop only looks.
    virtual bool DropAnswers() const { return false; }
};
