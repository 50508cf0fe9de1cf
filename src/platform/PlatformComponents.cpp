/*
 * Forwards the global call to the platform namespace's registration, then registers SceneAutoLoad
 * by name.
 */
#include "platform/PlatformComponents.h"

#include "platform/ComponentRegistry.h"
#include "platform/RegisterPlatformComponents.h"
#include "platform/SceneAutoLoad.h"

void RegisterPlatformComponents() {
    platform::RegisterPlatformComponents();
    platform::ComponentRegistry::Get().Register<platform::SceneAutoLoad>("SceneAutoLoad");
}
