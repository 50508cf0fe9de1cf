#pragma once
#include "puzzles/DragPuzzle.h"

// The one-target drag puzzles: the drop's distance to the target decides.
class DragTargetPuzzle : public DragPuzzle {
public:
    platform::ObjectRef<platform::GameObject> triggerWin;

    static void Describe(platform::FieldTable<DragTargetPuzzle>& t) {
        t.Base<GameplayBase>();
        t.Field("triggerWin", &DragTargetPuzzle::triggerWin);
    }

    void DropObject() override;
    void DumpState(platform::Json& out) const override;

protected:
    // Whether a drop at distance d from the target wins; called with a selection.
    virtual bool WinsAt(float d) const = 0;
    // Runs the win for the dropped object.
    virtual void WinWithSelection() { Win(); }
    // Whether a drop answers the level, so that a losing one is told off (shake, sound); a
    // magnifier's drop only looks.
    virtual bool DropAnswers() const { return false; }
};
