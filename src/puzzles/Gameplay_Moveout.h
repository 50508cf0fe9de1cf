#pragma once
#include "puzzles/DragTargetPuzzle.h"

// Drag the answer object (tag "Answer_0") away from the target; it vanishes at the win.
class Gameplay_Moveout : public DragTargetPuzzle {
public:
    static void Describe(platform::FieldTable<Gameplay_Moveout>& t) { t.Base<DragTargetPuzzle>(); }

protected:
    bool WinsAt(float d) const override;
    bool DropAnswers() const override { return true; }
    void WinWithSelection() override;
};
