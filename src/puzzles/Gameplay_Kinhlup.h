#pragma once
#include "puzzles/DragTargetPuzzle.h"

// Drop a magnifier (any draggable object) onto one hidden target.
class Gameplay_Kinhlup : public DragTargetPuzzle {
public:
    static void Describe(platform::FieldTable<Gameplay_Kinhlup>& t) { t.Base<DragTargetPuzzle>(); }

protected:
    bool WinsAt(float d) const override;
};
