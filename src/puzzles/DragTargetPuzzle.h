#pragma once
#include "puzzles/GameplayBase.h"

// The shared play of the one-target drag puzzles: pick, drag at depth 10, test at the drop.
class DragTargetPuzzle : public GameplayBase {
public:
    platform::ObjectRef<platform::GameObject> triggerWin;

    static void Describe(platform::FieldTable<DragTargetPuzzle>& t) {
        t.Base<GameplayBase>();
        t.Field("triggerWin", &DragTargetPuzzle::triggerWin);
    }

    void OnFrame() override;
    void CheckHitObject() override;
    void DragObject() override;
    void DropObject() override;
    void DumpState(platform::Json& out) const override;

protected:
    // Whether a drop at distance d from the target wins; called with a selection.
    virtual bool WinsAt(float d) const = 0;
    // Runs the win for the dropped object.
    virtual void WinWithSelection() { Win(); }
    void PutBack();

    bool isStartClick = false;
    float startPosX = 0;
    float startPosY = 0;
    platform::ObjectRef<platform::GameObject> objectSelected;
    bool isBeingHeld = false;
    platform::Vec3 posOld;
};

// Planar distance between two objects' origins, in 32-bit floats; depth is ignored.
float PlanarDistance(const platform::GameObject& a, const platform::GameObject& b);
