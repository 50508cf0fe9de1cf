#pragma once
#include "puzzles/GameplayBase.h"

// Tap the right object; a wrong one flashes its mark and freezes the puzzle for half a second.
class Gameplay_ChooseAnswer : public GameplayBase {
public:
    platform::ObjectRef<platform::GameObject> triggerWin;
    std::vector<platform::ObjectRef<platform::GameObject>> listObjectFalse;
    std::vector<platform::ObjectRef<platform::GameObject>> listFalseIcon;
    bool isDrag = false;

    static void Describe(platform::FieldTable<Gameplay_ChooseAnswer>& t);

    void OnFrame() override;
    void CheckHitObject() override;
    void DragObject() override;
    void DropObject() override;
    void DumpState(platform::Json& out) const override;

private:
    float startPosX = 0;
    float startPosY = 0;
    platform::ObjectRef<platform::GameObject> objectSelected;
    bool isBeingHeld = false;
    platform::Vec3 posOld;
};
