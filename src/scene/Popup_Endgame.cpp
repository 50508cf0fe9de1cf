/*
 * Handles a won level in two steps: Show displays the win text and moves the save record on, and
 * BtnNextLevel loads the gameplay scene, with an interstitial first when one is due. Since the
 * record has already moved by the time the button is pressed, the button only has to reload the
 * scene.
 */
#include "scene/Popup_Endgame.h"

#include "core/DataManager.h"
#include "core/RemoteConfig.h"
#include "platform/Device.h"
#include "platform/World.h"
#include "scene/GameManager.h"
#include "scene/GameSceneManager.h"
#include "scene/Localization.h"
#include "scene/Vibrator.h"
#include "services/MaxManager.h"

void Popup_Endgame::Describe(platform::FieldTable<Popup_Endgame>& t) {
    t.Base<PopupBase>();
    t.Field("endGameText", &Popup_Endgame::endGameText);
}

void Popup_Endgame::Show() {
    PopupBase::Show();
    GameManager* gm = GameManager::Instance.Get();
    GameSave* save = DataManager::Record();
    if (!gm || !save) {
        return;
    }
    // Read before AdvanceAfterWin changes the record, so the text belongs to the level just won.
    if (const LevelData* entry = gm->ShownLevel()) {
        if (auto* label = endGameText.Get()) {
            label->text = Localization::Get("Win_Level_" + std::to_string(entry->level));
        }
    }
    if (save->isVibrate) {
        Vibrator::Vibrate(int64_t{200});
    }
    WinRules rules;
    rules.catalogueSize = static_cast<int32_t>(gm->levels.size());
    rules.promotional = gm->isBuildMarketing;
    // Without a remote config this is false.
    rules.vietNam = RemoteConfig::CONFIG && RemoteConfig::CONFIG->country == "vn";
    rules.levelShowInVietNam = gm->levelShowInVietNam;
    const std::optional<WinAdvance> next = DataManager::AdvanceAfterWin(rules);
    // startedOver is itself optional, so a missing value leaves both flags as they were, while a
    // stored false is copied.
    if (next && next->startedOver) {
        isUplevel = *next->startedOver;
        isVietNam = rules.vietNam;
    }
}

namespace {
void LoadNextLevel() {
    platform::World::Current().LoadSceneInBackground("GameplayScene")->AllowActivation();
}
}  // namespace

void Popup_Endgame::BtnNextLevel() {
    PlayClick();
    if (GameSceneManager* gsm = GameSceneManager::Instance) {
        gsm->BlockInput(0.3f);
    }
    GameManager* gm = GameManager::Instance.Get();
    const GameSave* save = DataManager::Record();
    const RemoteConfig* rc = RemoteConfig::CONFIG.get();
    // Stays false when the manager, record or config is missing, or while the level is below the
    // threshold.
    bool paced = false;
    if (gm && save && rc && save->level >= rc->levelStartShowInterstitial) {
        paced = MillisecondsBetween(gm->lastTimeShowInter, platform::Device::Now()) >
                static_cast<double>(rc->timeBetweenShowInter);
    }
    // isUplevel skips the waiting time, but not the marketing check.
    if (gm && !gm->isBuildMarketing && (isUplevel || paced) && MaxManager::Instance) {
        // The callback loads the next level, so the return below prevents a second load. The
        // waiting time is counted from this callback, not from the button press.
        MaxManager::Instance->ShowInterstitial("inter_endgame", [] {
            if (GameManager* g = GameManager::Instance.Get()) {
                g->lastTimeShowInter = platform::Device::Now();
            }
            LoadNextLevel();
        });
        return;
    }
    LoadNextLevel();
}
