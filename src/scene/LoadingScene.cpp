#include "scene/LoadingScene.h"

#include "core/CounterHelper.h"
#include "core/DataManager.h"
#include "core/RemoteConfig.h"
#include "core/SceneNames.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "services/MaxManager.h"

void LoadingScene::Describe(platform::FieldTable<LoadingScene>& t) {
    t.Field("progressBar", &LoadingScene::progressBar);
    t.Field("loadTime", &LoadingScene::loadTime);
}

void LoadingScene::OnStart() {
    StartRoutine(Load());
}

platform::Routine LoadingScene::Load() {
    std::shared_ptr<platform::SceneLoad> load =
        platform::World::Current().LoadSceneInBackground(ToString(Scene::GameplayScene));
    CounterHelper::Instance()->QueueAction(
        loadTime, [load] { load->AllowActivation(); }, 1);

    const GameSave* save = DataManager::Record();
    const RemoteConfig* rc = RemoteConfig::CONFIG.get();
    if (save && rc && int64_t{save->level} + 1 >= rc->levelShowAOA && MaxManager::Instance) {
        MaxManager::Instance->ShowAppOpen(nullptr);
    }

    platform::ObjectRef<platform::Image> bar = progressBar;
    const float from = bar ? bar->fillAmount : 0.0f;
    co_await platform::Tween::Start(
        from, 0.98f, loadTime,
        [bar](float v) {
            if (auto* image = bar.Get()) {
                image->fillAmount = v;
            }
        },
        this);
}
