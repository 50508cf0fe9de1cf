/*
 * Loads the gameplay scene in the background while a bar fills, and reports taps made during the
 * wait. Two timers of the same length run side by side: one lets the loaded scene in, the other
 * moves the bar, so neither shows the real loading progress.
 */
#include "scene/LoadingScene.h"

#include "core/CounterHelper.h"
#include "core/DataManager.h"
#include "core/RemoteConfig.h"
#include "core/SceneNames.h"
#include "platform/Input.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "platform/ui/RectTransform.h"
#include "puzzles/LevelScreen.h"
#include "services/MaxManager.h"

void LoadingScene::Describe(platform::FieldTable<LoadingScene>& t) {
    t.Field("progressBar", &LoadingScene::progressBar);
    t.Field("title", &LoadingScene::title);
    t.Field("loadTime", &LoadingScene::loadTime);
}

void LoadingScene::OnStart() {
    StartRoutine(Load());
}

void LoadingScene::OnFrame() {
    if (!platform::Input::ScenePressed()) {
        return;
    }
    // A tap on the title reports both names, "loading" first and then "title".
    InterfaceEvents::Report("loading");
    const auto* rect = title ? title->GetComponent<platform::RectTransform>() : nullptr;
    if (rect && title->IsActiveInTree() &&
        rect->ScreenRect().Contains(platform::Input::mousePosition())) {
        InterfaceEvents::Report("title");
    }
}

platform::Routine LoadingScene::Load() {
    std::shared_ptr<platform::SceneLoad> load =
        platform::World::Current().LoadSceneInBackground(ToString(Scene::GameplayScene));
    // The action holds a shared pointer, so the load handle outlives this routine. Loading may
    // finish earlier, but the scene is not let in before loadTime.
    CounterHelper::Instance()->QueueAction(
        loadTime, [load] { load->AllowActivation(); }, 1);

    const GameSave* save = DataManager::Record();
    const RemoteConfig* rc = RemoteConfig::CONFIG.get();
    // One-based comparison: with a threshold of 3, index 2 is the first to qualify.
    if (save && rc && int64_t{save->level} + 1 >= rc->levelShowAOA && MaxManager::Instance) {
        MaxManager::Instance->ShowAppOpen(nullptr);
    }

    platform::ObjectRef<platform::Image> bar = progressBar;
    const float from = bar ? bar->fillAmount : 0.0f;
    // Starts from the bar's current fill and stops at 0.98, just short of full.
    co_await platform::Tween::Start(
        from, 0.98f, loadTime,
        [bar](float v) {
            if (auto* image = bar.Get()) {
                image->fillAmount = v;
            }
        },
        this);
}
