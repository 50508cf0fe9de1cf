#pragma once
#include <vector>

#include "platform/Reflect.h"

// Base of every puzzle. (Skeleton: the puzzles issue fills in the input pattern and Win.)
class GameplayBase : public platform::Component {
public:
    platform::ObjectRef<platform::GameObject> hint;
    std::vector<platform::ObjectRef<platform::GameObject>> hints;
    platform::ObjectRef<platform::GameObject> objectTrue;
    platform::ObjectRef<platform::GameObject> objectFalse;
    float snapSensivity = 0.5f;
    float timePopupWin = 0;
    float timeTick = 0;

    static void Describe(platform::FieldTable<GameplayBase>& t);

    virtual void CheckHitObject() {}
    virtual void DragObject() {}
    virtual void DropObject() {}
    virtual void Win();
};
