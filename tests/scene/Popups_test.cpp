#include "core/RemoteConfig.h"
#include "platform/Config.h"
#include "platform/Files.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scene/Localization.h"
#include "scene/LocalizedText.h"
#include "scene/Popup_Endgame.h"
#include "scene/Popup_Language.h"
#include "scene/Popup_Setting.h"
#include "support/GameTestHost.h"

namespace {

class PopupsTest : public GameTest {
protected:
    // Wins the current level: the end popup opens and advances the counter.
    Popup_Endgame* Win() {
        scene()->ShowPopupEndGame();
        return scene()->popup_Endgame.Get();
    }
    // Presses next on the end popup and waits for the next level.
    void Next() {
        scene()->popup_Endgame->BtnNextLevel();
        EnterLevel();
    }
    // Counts log lines, so the result covers everything captured so far, not just the last win.
    static int Vibrations() {
        int n = 0;
        for (const auto& line : platform::Log::Captured()) {
            n += line.text.find("Vibrator: vibrate 200 ms") != std::string::npos;
        }
        return n;
    }
};

TEST_F(PopupsTest, EndPopupShowsTheWinLineAndStoresTheAdvanceAtOnce) {
    BootAt(0);
    EnterLevel();
    Popup_Endgame* end = Win();
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(end->isOpened);
    EXPECT_TRUE(scene()->isFinish);
    EXPECT_EQ(end->endGameText->text, Localization::Get("Win_Level_1"));
    EXPECT_EQ(save().level, 1);
    // The stored text already matches the whole save before next is pressed, so leaving the game
    // on this popup loses no progress.
    EXPECT_EQ(store().GetString("GameSave"), save().ToText());
    EXPECT_EQ(Vibrations(), 1);
    EXPECT_FALSE(end->uplevel());
    Next();
    // The counter starts at 0 and the label at 1, so counter 1 shows "2".
    EXPECT_EQ(scene()->levelText->text, "2");
    EXPECT_EQ(ads->Count("interstitial"), 0);  // counter 1 is below the interstitial level
}

TEST_F(PopupsTest, NoVibrationWhenSwitchedOff) {
    BootAt(0);
    EnterLevel();
    save().isVibrate = false;
    Win();
    EXPECT_EQ(Vibrations(), 0);
}

TEST_F(PopupsTest, TheLastPositionWrapsAndOnlyTheStoreBuildAsksForAnAd) {
    // The counter is written into the save before the win. The interstitials field is the running
    // total since boot, not the ads of that step.
    struct Step {
        int32_t counter;
        int interstitials;
        const char* shown;
    };
    struct Case {
        bool promotional;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        // The wrap always asks, even straight after an ad: it skips the pacing.
        {false, {{29, 1, "1"}, {29, 2, "1"}}},
        // Never an ad, not even where the pacing would allow one (counter 3, the first test).
        {true, {{29, 0, "1"}, {2, 0, "4"}}},
    };
    for (const Case& k : cases) {
        // With 30 levels the counter runs from 0 to 29: a win at 29 goes to 0 and shows "1", a win
        // at 2 goes to 3 and shows "4".
        BootAt(29, 30, [&](GameManager& g) { g.isBuildMarketing = k.promotional; });
        EnterLevel();
        for (const Step& step : k.steps) {
            // The win advances whatever the save holds, not the level on screen, so the wrap can
            // be repeated without playing up to it.
            save().level = step.counter;
            Win();
            if (step.counter == 29) {
                EXPECT_EQ(save().level, 0) << k.promotional;
                // The promotional build wraps before the store build's wrap rule runs.
                EXPECT_EQ(scene()->popup_Endgame->uplevel(), !k.promotional);
            }
            Next();
            EXPECT_EQ(ads->Count("interstitial"), step.interstitials) << k.promotional;
            EXPECT_EQ(scene()->levelText->text, step.shown) << k.promotional;
        }
    }
}

TEST_F(PopupsTest, CounterAtTheIntegerLimitWrapsInsteadOfOverflowing) {
    BootAt(0);
    EnterLevel();
    // Adding 1 here would be signed overflow, which is undefined in C++, so the end of the range
    // has to be tested before the increment.
    save().level = INT32_MAX;
    Win();
    EXPECT_EQ(save().level, 0);
    EXPECT_TRUE(scene()->popup_Endgame->uplevel());
}

TEST_F(PopupsTest, VietnamWrapsAtItsLevel) {
    struct Case {
        std::string country;
        int counterAfter;
        bool uplevel;
    };
    // The country match is case-sensitive. With 40 levels, 29 is not the last position, so "VN"
    // and the empty country simply go on to 30.
    for (const Case& k : std::vector<Case>{{"vn", 0, true}, {"VN", 30, false}, {"", 30, false}}) {
        BootAt(29, 40);
        EnterLevel();
        RemoteConfig::CONFIG->country = k.country;
        // Marking an interstitial as shown just now rules out the paced one, so an ad counted
        // below can come only from the wrap.
        GameManager::Instance->lastTimeShowInter = platform::Device::Now();  // pacing fails
        Popup_Endgame* end = Win();
        EXPECT_EQ(save().level, k.counterAfter) << k.country;
        EXPECT_EQ(end->uplevel(), k.uplevel) << k.country;
        EXPECT_EQ(end->vietNam(), k.country == "vn");
        Next();
        EXPECT_EQ(ads->Count("interstitial"), k.uplevel ? 1 : 0) << k.country;
    }
}

TEST_F(PopupsTest, InterstitialPacing) {
    BootAt(2);
    EnterLevel();
    // The seconds count from one fixed moment, not from the previous call. The test brackets the
    // wait: 10 s is too soon, 25 s is enough.
    auto at = [](int seconds) {
        platform::Device::SetNowForTest(LocalTimeOf(2025, 3, 5) + std::chrono::seconds(seconds));
    };
    Win();  // counter 3: the first pacing test of the run passes
    Next();
    EXPECT_EQ(ads->Count("interstitial"), 1);
    at(10);
    Win();
    Next();
    EXPECT_EQ(ads->Count("interstitial"), 1);  // 10 s after the last one
    at(25);
    Win();
    Next();
    EXPECT_EQ(ads->Count("interstitial"), 2);  // 25 s after
    // Three wins took the counter from 2 to 5, and the refused ad did not hold back the level.
    EXPECT_EQ(scene()->levelText->text, "6");
}

TEST_F(PopupsTest, MissingInterstitialStillGoesOnAndCountsAsShown) {
    BootAt(2);
    EnterLevel();
    // This stops new ads from loading but leaves the one loaded at start, so a second round is
    // needed to reach the case with none ready.
    ads->interstitialFill = false;
    Win();
    Next();  // takes the ad loaded at start
    Win();
    platform::Device::SetNowForTest(LocalTimeOf(2025, 3, 5) + std::chrono::seconds(30));
    Next();  // none ready: on at once
    EXPECT_EQ(ads->Count("interstitial"), 1);
    // The time moves on even though nothing was shown, so the next interstitial is paced from this
    // attempt.
    EXPECT_EQ(GameManager::Instance->lastTimeShowInter, platform::Device::Now());
}

TEST_F(PopupsTest, SettingSwitchesFollowAndSave) {
    Boot();
    EnterLevel();
    scene()->BtnSetting();
    Popup_Setting* s = scene()->popupSettings.Get();
    ASSERT_NE(s, nullptr);
    // A switch is read from its picture: it is on when its background is the popup's "on" sprite.
    auto isOn = [&](const platform::ObjectRef<ButtonSettings>& b) {
        return b->imageButton->sprite.path == s->on.path;
    };
    EXPECT_TRUE(isOn(s->btnSound));
    EXPECT_EQ(s->btnSound->icon->sprite.path, s->btnSound->onIcon.path);
    s->BtnSound();
    EXPECT_EQ(save().volumeSound, 0);
    EXPECT_FALSE(isOn(s->btnSound));
    EXPECT_EQ(s->btnSound->icon->sprite.path, s->btnSound->offIcon.path);
    EXPECT_NE(store().GetString("GameSave").find("\"volumeSound\":0"), std::string::npos);
    s->BtnSound();
    EXPECT_EQ(save().volumeSound, 80);
    EXPECT_TRUE(isOn(s->btnSound));
    EXPECT_NE(store().GetString("GameSave").find("\"volumeSound\":80"), std::string::npos);
    s->BtnVibrate();
    EXPECT_FALSE(save().isVibrate);
    EXPECT_FALSE(isOn(s->btnVibrate));
    EXPECT_NE(store().GetString("GameSave").find("\"isVibrate\":false"), std::string::npos);
    s->Close();
    scene()->BtnSetting();  // shown again with the stored state
    EXPECT_FALSE(isOn(s->btnVibrate));
    EXPECT_TRUE(isOn(s->btnMusic));
}

TEST_F(PopupsTest, LanguageSwitchChangesEveryLabel) {
    Boot();
    // Must run between Boot and EnterLevel, so that level 1 takes its question from this small
    // table. The label words still come from the real texts.csv.
    Localization::LoadFromTexts(
        {{"texts.csv", platform::ReadTextFile(platform::Config::AssetsDir() + "/text/texts.csv")},
         {"levels.csv", "key,en,vi\nText_Level_1,Which is heavier?,Cái nào nặng hơn?\n"}});
    EnterLevel();
    EXPECT_EQ(scene()->questionText->text, "Which is heavier?");
    ASSERT_NE(Find("LevelLabel"), nullptr);
    auto* levelLabel = Find("LevelLabel")->GetComponent<platform::Text>();
    EXPECT_EQ(levelLabel->text, "LEVEL");
    scene()->BtnSetting();
    scene()->popupSettings->BtnLanguage();
    Popup_Language* lang = scene()->popupLanguage.Get();
    ASSERT_NE(lang, nullptr);
    EXPECT_EQ(lang->imgButtons[0]->sprite.path, lang->imageCurr.path);
    EXPECT_EQ(lang->imgButtons[1]->sprite.path, lang->imageNor.path);
    // Taken before the click, so that the comparison below proves the click itself writes nothing
    // to the store.
    const std::string stored = store().GetString("GameSave");
    ASSERT_NE(Find("Lang1"), nullptr);
    Find("Lang1")->GetComponent<platform::Button>()->Click();  // Tiếng Việt
    EXPECT_EQ(save().curLanguage, Language::Vietnamese);
    EXPECT_EQ(store().GetString("GameSave"), stored);  // stored with the next save
    EXPECT_EQ(scene()->questionText->text, "Cái nào nặng hơn?");
    EXPECT_EQ(levelLabel->text, "CẤP ĐỘ");
    EXPECT_EQ(lang->imgButtons[1]->sprite.path, lang->imageCurr.path);
    EXPECT_EQ(lang->imgButtons[0]->sprite.path, lang->imageNor.path);
    // A language name keeps its own script's font.
    auto* korean = lang->imgButtons[2]->gameObject().transform().Find("Name");
    ASSERT_NE(korean, nullptr);
    EXPECT_EQ(korean->gameObject().GetComponent<platform::Text>()->fontLanguage, 2);
    // The next level starts in the chosen language too.
    world().SendPause(true);
    // The pause is what writes the pending choice; 1 is the index of Vietnamese.
    EXPECT_NE(store().GetString("GameSave").find("\"curLanguage\":1"), std::string::npos);
}

// A phone's app switch can be a focus loss only (the window build has it as its own event):
// a language chosen just before it is stored then, as on a pause.
TEST_F(PopupsTest, ALanguageChosenBeforeAFocusLossIsStoredThen) {
    BootAt(0);
    EnterLevel();
    scene()->BtnSetting();
    scene()->popupSettings->BtnLanguage();
    ASSERT_NE(Find("Lang1"), nullptr);
    Find("Lang1")->GetComponent<platform::Button>()->Click();  // Tiếng Việt
    const std::string stored = store().GetString("GameSave");
    ASSERT_EQ(stored.find("\"curLanguage\":1"), std::string::npos);
    std::vector<ScriptEvent> script = ParseScript("0 focus true\n0.5 focus false\n", "focus");
    for (ScriptEvent& e : script) {
        e.time += platform::Clock::gameTime;  // script times are game times
    }
    host->AddScript(script);
    Seconds(0.25f);
    EXPECT_EQ(store().GetString("GameSave"), stored) << "a focus gain saves nothing";
    Seconds(0.5f);
    EXPECT_NE(store().GetString("GameSave").find("\"curLanguage\":1"), std::string::npos);
}

TEST_F(PopupsTest, LanguageButtonPositions) {
    Popup_Language p;
    p.number = {0, 6, 3, 6};
    // The first match wins: 6 stands at positions 1 and 3, and 1 is returned.
    EXPECT_EQ(p.GetNumberOfElement(6), 1);
    EXPECT_EQ(p.GetNumberOfElement(3), 2);
    // An absent value also gives 0, which a caller cannot tell from a match at position 0.
    EXPECT_EQ(p.GetNumberOfElement(9), 0);
    EXPECT_EQ(Popup_Language().number, std::vector<int32_t>(8, 0));
}

}  // namespace
