#include "platform/PlatformComponents.h"

#include "platform/Camera.h"
#include "platform/ComponentRegistry.h"
#include "platform/SceneAutoLoad.h"

void RegisterPlatformComponents() {
    auto& r = platform::ComponentRegistry::Get();
    r.Register<platform::Camera>("Camera");
    r.Register<platform::SceneAutoLoad>("SceneAutoLoad");
}
