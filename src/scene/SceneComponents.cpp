/*
 * Registers the scene's component types and their callable methods with the platform by name, and
 * ties localization to the live scene. It also installs three callbacks that run later: one
 * refreshes the labels, one supplies the texts of the ad views, and one puts static state back to
 * its start values. Nothing is created here; the function only fills tables and sets hooks.
 */
#include "scene/SceneComponents.h"

#include "platform/ComponentRegistry.h"
#include "platform/Statics.h"
#include "platform/World.h"
#include "platform/ui/ComponentMethods.h"
#include "platform/vendor/AdOverlayViews.h"
#include "scene/GameManager.h"
#include "scene/GameSceneManager.h"
#include "scene/LanguageSystem.h"
#include "scene/LoadingScene.h"
#include "scene/Localization.h"
#include "scene/LocalizedText.h"
#include "scene/Popup_Endgame.h"
#include "scene/Popup_Hint.h"
#include "scene/Popup_Language.h"
#include "scene/Popup_Setting.h"
#include "scene/SoundManager.h"
#include "scene/SoundObjects.h"
#include "scene/VibrationTest.h"

void RegisterSceneComponents() {
    auto& r = platform::ComponentRegistry::Get();
    // The game controller's first frame comes before every other first-frame step.
    r.Register<GameManager>("GameManager", -1000);
    r.Register<LoadingScene>("LoadingScene");
    r.Register<GameSceneManager>("GameSceneManager");
    r.Register<Popup_Endgame>("Popup_Endgame");
    r.Register<Popup_Hint>("Popup_Hint");
    r.Register<Popup_Setting>("Popup_Setting");
    r.Register<ButtonSettings>("ButtonSettings");
    r.Register<Popup_Language>("Popup_Language");
    r.Register<SoundManager>("SoundManager");
    r.Register<SoundObjects>("SoundObjects");
    r.Register<VibrationTest>("VibrationTest");
    r.Register<LanguageSystem>("LanguageSystem");
    r.Register<LocalizedText>("LocalizedText");

    using platform::ComponentMethods;
    // The names are plain strings, so renaming a C++ method does not change them, and the compiler
    // does not notice when the two drift apart.
    ComponentMethods::Add<GameSceneManager>("BtnHint", &GameSceneManager::BtnHint);
    ComponentMethods::Add<GameSceneManager>("BtnSetting", &GameSceneManager::BtnSetting);
    ComponentMethods::Add<GameSceneManager>("NextLevel", &GameSceneManager::NextLevel);
    ComponentMethods::Add<GameSceneManager>("PreLevel", &GameSceneManager::PreLevel);
    // Close is virtual, and a pointer to a virtual member calls the override. A hint popup closed
    // through this entry therefore still runs Popup_Hint::Close and reports hint_close.
    ComponentMethods::Add<PopupBase>("Close", &PopupBase::Close);
    ComponentMethods::Add<Popup_Endgame>("BtnNextLevel", &Popup_Endgame::BtnNextLevel);
    ComponentMethods::Add<Popup_Setting>("BtnSound", &Popup_Setting::BtnSound);
    ComponentMethods::Add<Popup_Setting>("BtnMusic", &Popup_Setting::BtnMusic);
    ComponentMethods::Add<Popup_Setting>("BtnVibrate", &Popup_Setting::BtnVibrate);
    ComponentMethods::Add<Popup_Setting>("BtnLanguage", &Popup_Setting::BtnLanguage);
    ComponentMethods::Add<Popup_Language>("SetLanguage", &Popup_Language::SetLanguage);

    Localization::refreshLabels = [] {
        // Without a current world there are no labels to refresh; the return skips the ad texts as
        // well.
        if (!platform::World::HasCurrent()) {
            return;
        }
        for (LocalizedText* label : platform::World::Current().FindAll<LocalizedText>(true)) {
            label->Refresh();
        }
        // The ad views take their texts from the function set below and not from LocalizedText
        // labels, so they need a refresh of their own.
        platform::RefreshAdOverlayTexts();
    };
    // The ad SDK's views speak the player's language.
    platform::SetAdOverlayTexts([] {
        platform::AdOverlayTexts t;
        t.countdown = Localization::Get("Ad_Countdown");
        t.close = Localization::Get("UI_Close");
        t.skip = Localization::Get("Ad_Skip");
        t.rewardedPitch = Localization::Get("Ad_PitchRewarded");
        t.interstitialPitch = Localization::Get("Ad_PitchInterstitial");
        t.banner = Localization::Get("Ad_Banner");
        return t;
    });
    // Static state belongs to no component and does not go away with one, so it is put back by
    // hand. A new static that must not carry over needs a line here too.
    platform::AddStaticReset([] {
        Localization::Reset();
        LanguageSystem::Reset();
        LevelScreen::current = nullptr;
        GameManager::isLoadRemote = false;
    });
}
