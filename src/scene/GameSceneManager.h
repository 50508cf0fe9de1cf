#pragma once
#include "platform/Reflect.h"

class GameplayBase;

// The controller of the gameplay scene. (Skeleton: the scene issue fills it in.)
class GameSceneManager : public platform::Component {
public:
    static inline GameSceneManager* Instance = nullptr;

    bool isFinish = false;
    platform::ObjectRef<platform::GameObject> blockInput;
    platform::ObjectRef<GameplayBase> curGameplay;
    platform::ObjectRef<platform::GameObject> hand;

    static void Describe(platform::FieldTable<GameSceneManager>& t);

    void BlockInput(float timeBlock);
    void ShowPopupEndGame();

    void OnCreate() override;
    void OnDestroy() override;
};
