#pragma once
#include "puzzles/GameplayBase.h"

// Drop a magnifier onto several hidden targets, any order; each found target shows its object.
class Gameplay_Kinhlup_mutiple : public GameplayBase {
public:
    std::vector<platform::ObjectRef<platform::GameObject>> triggerWin;
    std::vector<platform::ObjectRef<platform::GameObject>> listObjectsShow;

    static void Describe(platform::FieldTable<Gameplay_Kinhlup_mutiple>& t);

    void OnStart() override;
    void OnFrame() override;
    void CheckHitObject() override;
    void DragObject() override;
    void DropObject() override;
    void DumpState(platform::Json& out) const override;

    const std::vector<int>& FoundTargets() const { return listWinID; }

private:
    bool isStartClick = false;
    float startPosX = 0;
    float startPosY = 0;
    platform::ObjectRef<platform::GameObject> objectSelected;
    bool isBeingHeld = false;
    platform::Vec3 posOld;
    std::vector<int> listWinID;
    int countHint = 0;
};
