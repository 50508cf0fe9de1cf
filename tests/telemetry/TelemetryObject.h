#pragma once
#include <string>

#include "platform/GameObject.h"
#include "platform/World.h"

// Builds an object with the given components, all present before the first one is created, as
// the scene loader does it.
template <class... C>
platform::GameObject* MakeObject(const std::string& name) {
    platform::GameObject* go = platform::World::Current().CreateObject(name);
    go->SetActive(false);
    (go->AddComponent<C>(), ...);
    go->SetActive(true);
    return go;
}
