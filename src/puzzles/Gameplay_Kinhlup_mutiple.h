#pragma once
#include "puzzles/DragPuzzle.h"

// Drop a magnifier onto several hidden targets, any order; each found target shows its object.
class Gameplay_Kinhlup_mutiple : public DragPuzzle {
public:
    std::vector<platform::ObjectRef<platform::GameObject>> triggerWin;
    std::vector<platform::ObjectRef<platform::GameObject>> listObjectsShow;

    static void Describe(platform::FieldTable<Gameplay_Kinhlup_mutiple>& t);

    void OnStart() override;
    void OnFrame() override;
    void DropObject() override;
    void DumpState(platform::Json& out) const override;

    const std::vector<int>& FoundTargets() const { return listWinID; }

private:
    std::vector<int> listWinID;
    int countHint = 0;
};
