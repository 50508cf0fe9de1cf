#include "scene/SceneComponents.h"

#include "platform/ComponentRegistry.h"
#include "scene/GameSceneManager.h"

void RegisterSceneComponents() {
    auto& r = platform::ComponentRegistry::Get();
    r.Register<GameSceneManager>("GameSceneManager");
}
