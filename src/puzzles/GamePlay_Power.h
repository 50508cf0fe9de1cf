#pragma once
#include "puzzles/GameplayBase.h"

// A marker sweeps along a bar; a tap while it is inside the zone wins.
class GamePlay_Power : public GameplayBase {
public:
    float maxPosX = 0;
    float minPosX = 0;
    float speed = 3;
    platform::ObjectRef<platform::GameObject> point1;
    platform::ObjectRef<platform::GameObject> point2;
    platform::ObjectRef<platform::GameObject> control;
    float timeReactive = 2;

    static void Describe(platform::FieldTable<GamePlay_Power>& t);

    void OnStart() override;
    void OnFrame() override;
    void MoveAround();
    void Stop();
    void DumpState(platform::Json& out) const override;

    platform::Vec2 direction() const { return vector; }

private:
    platform::Vec2 vector{1, 0};
};
