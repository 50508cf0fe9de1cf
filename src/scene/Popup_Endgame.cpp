/*
 * Handles a won level in two stages. Show displays the win text, raises the saved level and stores
 * it; BtnNextLevel later reloads the gameplay scene, with an interstitial first when one is due.
 * The button does not touch the counter, so it relies on Show having raised it. isUplevel carries
 * the news of a wrap from the first stage to the second.
 */
#include "scene/Popup_Endgame.h"

#include "core/DataManager.h"
#include "core/RemoteConfig.h"
#include "platform/Device.h"
#include "platform/Math.h"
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
    GameSave* save = DataManager::Instance ? DataManager::Instance->gameSave.get() : nullptr;
    // Without the game controller or a save the popup still opens, but no level is counted.
    if (!gm || !save) {
        return;
    }
    if (const LevelData* entry = gm->ShownLevel()) {
        if (auto* label = endGameText.Get()) {
            // Keyed by the entry's own number, not its place in the list: level 7 looks up
            // "Win_Level_7".
            label->text = Localization::Get("Win_Level_" + std::to_string(entry->level));
        }
    }
    if (save->isVibrate) {
        Vibrator::Vibrate(int64_t{200});
    }
    RaiseCounter(*gm, *save);
    // The win is stored now: a game killed on this popup comes back on the next level.
    DataManager::Instance->SaveGame();
}

void Popup_Endgame::RaiseCounter(const GameManager& gm, GameSave& save) {
    const auto size = static_cast<int32_t>(gm.levels.size());
    save.level = platform::SaturatedIncrement(save.level);
    // A counter from a longer catalogue wraps as well (">=", not only at the last position).
    if (gm.isBuildMarketing) {
        // With 50 levels, a win at 49 gives 50 and wraps to 0. This early return skips isUplevel,
        // which BtnNextLevel ignores in such a build.
        if (save.level >= size) {
            save.level = 0;
            return;
        }
    }
    isUplevel = false;
    isVietNam = RemoteConfig::CONFIG && RemoteConfig::CONFIG->country == "vn";
    // The country limit wraps earlier: with levelShowInVietNam at 20, a win at 19 returns to 0.
    // Either wrap sets isUplevel.
    if (save.level >= size || (isVietNam && save.level == gm.levelShowInVietNam)) {
        save.level = 0;
        isUplevel = true;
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
    GameSave* save = DataManager::Instance ? DataManager::Instance->gameSave.get() : nullptr;
    const RemoteConfig* rc = RemoteConfig::CONFIG.get();
    bool paced = false;
    // The level compared here is the one Show has already raised. The elapsed time must exceed the
    // limit: at 60000 ms, exactly 60000 is not enough.
    if (gm && save && rc && save->level >= rc->levelStartShowInterstitial) {
        paced = MillisecondsBetween(gm->lastTimeShowInter, platform::Device::Now()) >
                static_cast<double>(rc->timeBetweenShowInter);
    }
    // A wrap asks for the ad regardless of the pacing.
    if (gm && !gm->isBuildMarketing && (isUplevel || paced) && MaxManager::Instance) {
        MaxManager::Instance->ShowInterstitial("inter_endgame", [] {
            if (GameManager* g = GameManager::Instance.Get()) {
                g->lastTimeShowInter = platform::Device::Now();
            }
            LoadNextLevel();
        });
        // The callback loads the level, so falling through would load the scene twice.
        return;
    }
    LoadNextLevel();
}
