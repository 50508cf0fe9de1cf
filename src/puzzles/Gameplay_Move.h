#pragma once
#include "puzzles/DragTargetPuzzle.h"

// Drag the answer object (tag "Answer_0") onto the target.
class Gameplay_Move : public DragTargetPuzzle {
public:
    static void Describe(platform::FieldTable<Gameplay_Move>& t) { t.Base<DragTargetPuzzle>(); }
    void OnStart() override;

protected:
    bool WinsAt(float d) const override;
    bool DropAnswers() const override { return true; }
};
