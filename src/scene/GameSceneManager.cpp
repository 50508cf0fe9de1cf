#include "scene/GameSceneManager.h"

#include "puzzles/GameplayBase.h"

void GameSceneManager::Describe(platform::FieldTable<GameSceneManager>& t) {
    t.Field("blockInput", &GameSceneManager::blockInput);
    t.Field("hand", &GameSceneManager::hand);
}

void GameSceneManager::BlockInput(float /*timeBlock*/) {}
void GameSceneManager::ShowPopupEndGame() {}

void GameSceneManager::OnCreate() {
    Instance = this;
}

void GameSceneManager::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}
