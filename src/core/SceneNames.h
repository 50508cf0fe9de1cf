#pragma once
#include <string>

// The names of the app's two scenes (the files the world loads, platform/World.h); a scene is
// always loaded by the member's name as text.
enum class Scene { LoadingScene = 0, GameplayScene = 1 };

inline std::string ToString(Scene scene) {
    return scene == Scene::LoadingScene ? "LoadingScene" : "GameplayScene";
}
