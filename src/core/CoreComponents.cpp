#include "core/CoreComponents.h"
#include "core/Constant.h"

#include "core/CounterHelper.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/LoadingScene.h"
#include "core/RemoteConfig.h"
#include "platform/ComponentRegistry.h"
#include "platform/Statics.h"

void RegisterCoreComponents() {
    auto& r = platform::ComponentRegistry::Get();
    r.Register<CounterHelper>("CounterHelper");
    // The game controller's first frame comes before every other first-frame step.
    r.Register<GameManager>("GameManager", -1000);
    r.Register<DataManager>("DataManager");
    r.Register<LoadingScene>("LoadingScene");

    platform::AddStaticReset([] {
        Constant::LOG_FIREBASE = true;
        Constant::LOAD_REMOTE_CONFIG = true;
        RemoteConfig::CONFIG.reset();
        GameManager::isLoadRemote = false;
        GameManager::Instance = nullptr;
        DataManager::Instance = nullptr;
    });
}
