/*
 * Boots the run and decides which level is shown. OnCreate prepares the remote settings and the
 * catalogue's backup, and OnStart then loads the saved data, starts the services, picks the
 * language and applies the play order. The level lookups work on the catalogue in its current
 * order, so a position can mean another level once the order has been applied.
 */
#include "scene/GameManager.h"

#include "core/DataManager.h"
#include "core/PlayOrder.h"
#include "core/RemoteConfig.h"
#include "core/SceneNames.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "scene/LanguageSystem.h"
#include "scene/Localization.h"
#include "scene/Popup_Endgame.h"
#include "scene/Popup_Hint.h"
#include "scene/Popup_Language.h"
#include "scene/Popup_Setting.h"
#include "scene/SoundManager.h"
#include "services/MaxManager.h"
#include "telemetry/OstrelSdk.h"

void GameManager::Describe(platform::FieldTable<GameManager>& t) {
    t.Field("levels", &GameManager::levels);
    t.Field("popupSetting", &GameManager::popupSetting);
    t.Field("popupHint", &GameManager::popupHint);
    t.Field("popup_Endgame", &GameManager::popup_Endgame);
    t.Field("popup_Language", &GameManager::popup_Language);
    t.Field("soundManager", &GameManager::soundManager);
    t.Field("levelCheating", &GameManager::levelCheating);
    t.Field("isBuildMarketing", &GameManager::isBuildMarketing);
    t.Field("levelShowInVietNam", &GameManager::levelShowInVietNam);
}

void GameManager::OnCreate() {
    if (!RegisterSingleton()) {
        // A duplicate from a second copy of the loading scene: it is gone already and must
        // not reset the run's remote settings.
        return;
    }
    RemoteConfig::Init();
    BackUpLevel();
    // Looks the manager up at each call instead of capturing it, so the hook gives an empty list
    // when there is no instance.
    platform::World::Current().sceneTemplates = [](const std::string& scene) {
        return GameManager::Instance ? GameManager::Instance->TemplatesOf(scene)
                                     : std::vector<std::string>{};
    };
}

std::vector<std::string> GameManager::TemplatesOf(const std::string& scene) const {
    std::vector<std::string> out;
    if (scene != ToString(Scene::GameplayScene)) {
        return out;
    }
    // Templates parsed ahead (in code) have nothing to load.
    auto add = [&out](const auto& ref) {
        if (!ref.proto && !ref.path.empty()) {
            out.push_back(ref.path);
        }
    };
    // Null for an empty catalogue; the popups are still listed then.
    if (const LevelData* shown = ShownLevel()) {
        add(shown->prefabs);
    }
    add(popupSetting);
    add(popupHint);
    add(popup_Endgame);
    add(popup_Language);
    return out;
}

void GameManager::SetCatalogue(std::vector<LevelData> authored) {
    levels = std::move(authored);
    // BackUpLevel appends, so without clearing first the old catalogue would stay in the backup
    // beside the new one. The order lists go too, since they describe the replaced levels.
    backup.clear();
    levelOrderList.clear();
    levelOrderInterger.clear();
    BackUpLevel();
}

void GameManager::BackUpLevel() {
    backup.insert(backup.end(), levels.begin(), levels.end());
}

void GameManager::OnStart() {
    int32_t versionCode = 0;
    // A version name that cannot be read must not stop the boot: the error is logged and the
    // telemetry starts with version code 0.
    try {
        versionCode = GetAppVersion();
    } catch (const std::exception& e) {
        platform::Log::Error(std::string("GameManager: ") + e.what());
    }
    Ostrel::OstrelSdk::Init(versionCode);
    DataManager* dm = DataManager::Instance;
    if (!dm) {
        platform::Log::Error("GameManager: no DataManager in the loading scene");
    } else {
        // Comes before the language step below, which reads the record.
        dm->LoadData();
    }
    if (MaxManager* ads = MaxManager::Instance.Get()) {
        ads->OnStart();
    } else {
        platform::Log::Error("GameManager: no MaxManager in the loading scene");
    }
    // With no record the language is left as it stands.
    if (GameSave* save = DataManager::Record()) {
        const auto language = static_cast<int32_t>(save->curLanguage);
        // A stored number outside the ten languages falls back like a new record.
        if (save->isNew || language < 0 || language >= kLanguageCount) {
            save->curLanguage = LanguageSystem::DefaultLanguage();
        }
        Localization::SetLanguage(save->curLanguage);
    }
    platform::Clock::targetFrameRate = 60;
    // Needs the remote settings that OnCreate initialised. A failure is only logged, so the game
    // still starts with a playable order.
    try {
        ValidateData();
    } catch (const std::exception& e) {
        platform::Log::Error(std::string("GameManager: ") + e.what() +
                             "; the levels keep their authored order");
    }
}

int32_t GameManager::GetAppVersion() {
    return VersionCodeOf(platform::Device::VersionName());
}

void GameManager::ValidateData() {
    // With no configuration an empty order is handed on.
    const std::string order = RemoteConfig::CONFIG ? RemoteConfig::CONFIG->levelOrder : "";
    ApplyPlayOrder(order, levels, backup, levelOrderList, levelOrderInterger);
}

const LevelData* GameManager::LevelAt(int32_t position) const {
    if (levels.empty()) {
        return nullptr;
    }
    // The negative test comes first, because a negative position cast to size_t would become a
    // huge number. With 50 levels, -1 and 50 both give entry 0, while 49 gives the last one.
    if (position < 0 || static_cast<size_t>(position) >= levels.size()) {
        position = 0;
    }
    return &levels[static_cast<size_t>(position)];
}

int32_t GameManager::ShownPosition() const {
    int32_t pos = levelCheating;
    // Zero counts as set: only a negative levelCheating lets the saved level through, or 0 when
    // there is no record.
    if (pos < 0) {
        const GameSave* save = DataManager::Record();
        pos = save ? save->level : 0;
    }
    // Checked here as well as in LevelAt, so that callers who use the number itself get the
    // position really shown. For an empty catalogue it is 0, which is then no valid index.
    return pos >= 0 && static_cast<size_t>(pos) < levels.size() ? pos : 0;
}

const LevelData* GameManager::ShownLevel() const {
    return LevelAt(ShownPosition());
}

void GameManager::DumpState(platform::Json& out) const {
    platform::Json order = platform::Json::array();
    for (const auto& entry : levels) {
        // Writes the levels in their current order, so the dump shows whether a play order took
        // effect.
        order.push_back(entry.level);
    }
    out["levels"] = order;
    out["levelCheating"] = levelCheating;
    out["isBuildMarketing"] = isBuildMarketing;
}

double MillisecondsBetween(platform::Device::TimePoint a, platform::Device::TimePoint b) {
    using Ms = std::chrono::duration<double, std::milli>;
    // Each point becomes a double before the subtraction. Subtracting the smallest time point in
    // whole ticks would overflow; in doubles it gives a huge positive gap. The result is signed:
    // from 10 ms to 25 ms is 15, and the other way round -15.
    return std::chrono::duration_cast<Ms>(b.time_since_epoch()).count() -
           std::chrono::duration_cast<Ms>(a.time_since_epoch()).count();
}
