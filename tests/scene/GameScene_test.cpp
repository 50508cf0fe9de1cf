/*
 * Plays the gameplay scene from a booted game and checks its hint button, ads, popups, pause,
 * input block, pointing hand and saved level counter. Each test boots, enters the level, then acts
 * through named buttons, direct scene calls or pointer taps, and reads the result from the scene,
 * the recorded ad calls, the save or the journal. Game time moves only when a test waits, so the
 * expectations on delays depend on the order of actions and waits. Setup callbacks passed to the
 * boot change settings before the level is entered.
 */
#include "core/RemoteConfig.h"
#include "platform/Clock.h"
#include "platform/store/Journal.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scene/Localization.h"
#include "scene/LocalizedText.h"
#include "scene/Popup_Endgame.h"
#include "scene/Popup_Hint.h"
#include "scene/Popup_Language.h"
#include "scene/Popup_Setting.h"
#include "support/GameTestHost.h"

namespace {

class GameSceneTest : public GameTest {
protected:
    // The level numbers reported as "log_play", in order.
    static std::vector<int> PlayReports() {
        // Rows of another name, or without a "level" parameter, are skipped, so the result holds
        // only well-formed play reports.
        std::vector<int> levels;
        for (const auto& row : platform::Journal::Main().Rows()) {
            if (row.name == "log_play" && row.params.contains("level")) {
                levels.push_back(row.params["level"].get<int>());
            }
        }
        return levels;
    }
    // A scene with no puzzle, or a puzzle with no hint object, counts as not shown instead of
    // being dereferenced.
    bool HintShown() {
        GameplayBase* puzzle = scene()->curGameplay.Get();
        return puzzle && puzzle->hint && puzzle->hint->IsActiveSelf();
    }
    // Calls the button's handler directly, without the UI hit test, so the input blocker does not
    // stop it; TapTest below covers the pointer path. A failed lookup leaves only this helper, and
    // the calling test runs on.
    void Click(const std::string& name) {
        platform::GameObject* go = Find(name);
        ASSERT_NE(go, nullptr) << name;
        go->GetComponent<platform::Button>()->Click();
    }
};

TEST_F(GameSceneTest, HintFormByLevelCounter) {
    for (int counter : {0, 1, 2, 3}) {
        BootAt(counter);
        EnterLevel();
        // The first two positions get the free button: counter 1 is still free, counter 2 is the
        // first that asks for an ad.
        const bool free = counter < 2;
        EXPECT_EQ(Active(scene()->buttonHintFree), free) << counter;
        EXPECT_EQ(Active(scene()->buttonHintAds), !free) << counter;
        EXPECT_EQ(scene()->hand, free ? scene()->handFree : scene()->handAds) << counter;
        EXPECT_EQ(scene()->levelText->text, std::to_string(counter + 1));
        // The banner from the second position on.
        EXPECT_EQ(ads->Count("banner"), counter >= 1 ? 1 : 0) << counter;
    }
}

TEST_F(GameSceneTest, FreeHintRevealsAndOpensThePopup) {
    BootAt(1);
    EnterLevel();
    EXPECT_FALSE(HintShown());
    Click("BtnHintFree");
    EXPECT_TRUE(HintShown());
    ASSERT_TRUE(scene()->popupHint);
    EXPECT_TRUE(scene()->popupHint->isOpened);
    // The counter is a position in the play order, not a level number: position 1 holds level 5.
    EXPECT_EQ(scene()->popupHint->textHint->text, Localization::Get("Hint_Level_5"));
    EXPECT_TRUE(Active(scene()->blockInput));
    // The popup's opening raises the blocker at once, and it must be down again within 0.35 s.
    Seconds(0.35f);
    EXPECT_FALSE(Active(scene()->blockInput));
    EXPECT_EQ(ads->Count("rewarded"), 0);
}

TEST_F(GameSceneTest, RewardedHintOnlyAfterTheReward) {
    BootAt(2);
    EnterLevel();
    // The ad is shown but ends without a reward, so it is counted while the hint stays hidden and
    // no popup is made.
    ads->grantReward = false;
    Click("BtnHintAds");
    EXPECT_EQ(ads->Count("rewarded"), 1);
    EXPECT_FALSE(HintShown());
    EXPECT_FALSE(scene()->popupHint);
    ads->grantReward = true;
    Seconds(0.4f);
    Click("BtnHintAds");
    EXPECT_EQ(ads->Count("rewarded"), 2);
    EXPECT_TRUE(HintShown());
    EXPECT_TRUE(scene()->popupHint->isOpened);
}

TEST_F(GameSceneTest, NoRewardedAdReadyLeavesTheHintHidden) {
    BootAt(4);
    EnterLevel();
    // Switched off only after the boot, so the ad loaded earlier is still there for the first
    // request; no replacement arrives for the second, and the count stays at 1.
    ads->rewardedFill = false;
    ads->grantReward = false;
    scene()->BtnHint();  // takes the loaded ad, closed early
    Seconds(0.4f);
    scene()->BtnHint();  // none ready now
    EXPECT_EQ(ads->Count("rewarded"), 1);
    EXPECT_TRUE(scene()->popups().empty());
    EXPECT_FALSE(HintShown());
}

TEST_F(GameSceneTest, LevelCheatingShowsItsPositionButCountsTheCounter) {
    BootAt(7, 30, [](GameManager& g) { g.levelCheating = 4; });
    EnterLevel();
    // Built-in order: position 4 holds level 15.
    EXPECT_EQ(scene()->questionText->text, Localization::Get("Text_Level_15"));
    // Positions count from 0, so the forced position 4 reads "5" on the badge.
    EXPECT_EQ(scene()->levelText->text, "5");
    EXPECT_TRUE(Active(scene()->buttonHintAds));
    EXPECT_EQ(ads->Count("banner"), 1);
    // The report follows the saved counter, not the forced position: 7 + 1 = 8.
    EXPECT_EQ(PlayReports(), std::vector<int>{8});
    scene()->ChangeLanguage();  // uses the counter: position 7 holds level 7
    EXPECT_EQ(scene()->questionText->text, Localization::Get("Text_Level_7"));
    // The hint and the end popups show position 4 too; the end popup advances the counter.
    scene()->BtnHint();
    ASSERT_TRUE(scene()->popupHint);
    EXPECT_EQ(scene()->popupHint->textHint->text, Localization::Get("Hint_Level_15"));
    scene()->ShowPopupEndGame();
    EXPECT_EQ(scene()->popup_Endgame->endGameText->text, Localization::Get("Win_Level_15"));
    // Showing the end popup moves the counter from 7 to 8; had it followed the forced position,
    // the result would be 5.
    EXPECT_EQ(save().level, 8);
}

TEST_F(GameSceneTest, PromotionalBuild) {
    BootAt(5, 30, [](GameManager& g) { g.isBuildMarketing = true; });
    EnterLevel();
    EXPECT_TRUE(Active(scene()->buttonHintAds));
    EXPECT_TRUE(Active(scene()->buttonPre));
    EXPECT_TRUE(Active(scene()->buttonNext));
    EXPECT_EQ(ads->Count("banner"), 0);
    Click("BtnHintAds");
    EXPECT_TRUE(HintShown());
    EXPECT_EQ(ads->Count("rewarded"), 0);
    // Well past the 20 s at which the hand would show. The zero count below means the timer itself
    // stands still in this build, unlike after a win, where it runs on.
    Seconds(25);
    EXPECT_FALSE(Active(scene()->hand));
    EXPECT_EQ(scene()->handCount(), 0);
}

TEST_F(GameSceneTest, NextAndPreviousWrapAndSave) {
    BootAt(29, 30, [](GameManager& g) { g.isBuildMarketing = true; });
    EnterLevel();
    // Position 29 is the last of 30, so the step forward lands on 0; BtnPre below makes the
    // opposite jump from 0 to 29.
    Click("BtnNext");
    EXPECT_EQ(save().level, 0);
    // Looks at the stored text as well as the live save, so the click itself must have written the
    // new position.
    EXPECT_NE(store().GetString("GameSave").find("\"level\":0"), std::string::npos);
    EnterLevel();
    EXPECT_EQ(scene()->levelText->text, "1");
    Seconds(0.4f);
    Click("BtnPre");
    EXPECT_EQ(save().level, 29);
    EXPECT_NE(store().GetString("GameSave").find("\"level\":29"), std::string::npos);
    EnterLevel();
    EXPECT_EQ(scene()->levelText->text, "30");
}

// A hint paid for with an ad opens again without another ad until the level ends.
TEST_F(GameSceneTest, ARevealedHintOpensAgainWithoutAnotherAd) {
    BootAt(2);
    EnterLevel();
    Seconds(0.4f);
    Click("BtnHintAds");
    EXPECT_EQ(ads->Count("rewarded"), 1);
    ASSERT_TRUE(HintShown());
    ASSERT_TRUE(scene()->popupHint && scene()->popupHint->isOpened);
    scene()->popupHint->Close();
    // Close() clears isOpened before the pause ends, so both are awaited before the button is
    // pressed again.
    ASSERT_TRUE(Until([&] { return !scene()->popupHint->isOpened && !scene()->isFinish; }));
    Click("BtnHintAds");
    EXPECT_EQ(ads->Count("rewarded"), 1);
    EXPECT_TRUE(scene()->popupHint->isOpened);
    EXPECT_TRUE(HintShown());
    // The next level's hint costs its own ad.
    scene()->NextLevel();
    EnterLevel();
    Seconds(0.4f);
    EXPECT_FALSE(scene()->HintRevealed());
    Click("BtnHintAds");
    EXPECT_EQ(ads->Count("rewarded"), 2);
}

// With no rewarded ad ready the hint button says so for a moment, in the player's language.
TEST_F(GameSceneTest, NoRewardedAdReadySaysSoInThePlayersLanguage) {
    struct Row {
        Language language;
        const char* text;
    };
    for (const Row& row :
         {Row{Language::English, "No video right now — try again in a moment"},
          Row{Language::German, "Gerade kein Video — versuch es gleich noch einmal"}}) {
        SCOPED_TRACE(static_cast<int>(row.language));
        // Set in the boot callback, before an ad can be loaded, so even the first press finds none
        // and the count stays 0.
        BootAt(2, 30, [this](GameManager&) { ads->rewardedFill = false; });
        EnterLevel();
        save().curLanguage = row.language;
        Localization::SetLanguage(row.language);
        Seconds(0.4f);
        ASSERT_FALSE(Active(scene()->noVideoNotice));
        Click("BtnHintAds");
        EXPECT_EQ(ads->Count("rewarded"), 0);
        EXPECT_FALSE(HintShown());
        ASSERT_TRUE(Active(scene()->noVideoNotice));
        platform::Transform* text = scene()->noVideoNotice->transform().Find("Text");
        ASSERT_NE(text, nullptr);
        auto* label = text->gameObject().GetComponent<platform::Text>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text, row.text);
        Seconds(3);
        EXPECT_FALSE(Active(scene()->noVideoNotice));
        StopGame();
    }
}

// A wrong move: the owl pops up under the question with a quip in the player's language, the
// next one with another, and goes once the last has been up for its moment.
TEST_F(GameSceneTest, WrongMoveMakesTheOwlQuipInThePlayersLanguage) {
    BootAt(2);
    EnterLevel();
    save().curLanguage = Language::Russian;
    Localization::SetLanguage(Language::Russian);
    ASSERT_FALSE(Active(scene()->wrongQuip));
    ASSERT_TRUE(scene()->wrongQuipText);
    ASSERT_TRUE(scene()->wrongQuipText->gameObject().GetComponent<platform::Text>());
    const auto said = [this] {
        return scene()->wrongQuipText->gameObject().GetComponent<platform::Text>()->text;
    };
    scene()->PlayWrong();
    ASSERT_TRUE(Active(scene()->wrongQuip));
    const std::string first = said();
    EXPECT_EQ(first, Localization::Get("Quip_Wrong_0"));
    // Guards against a missing translation that falls back to the English line.
    EXPECT_NE(first, Localization::Get("Quip_Wrong_0", Language::English));
    Seconds(1.0f);
    scene()->PlayWrong();
    EXPECT_NE(said(), first);
    EXPECT_FALSE(said().empty());
    // Now 1.8 s after the first quip but 0.8 s after the second: the second call must have
    // restarted the time. The next wait brings it to 1.6 s, by which the owl is gone.
    Seconds(0.8f);  // past the first one's moment, not the second's
    EXPECT_TRUE(Active(scene()->wrongQuip));
    Seconds(0.8f);
    EXPECT_FALSE(Active(scene()->wrongQuip));
    // The language is set through a static call, so it is put back for whatever runs next.
    Localization::SetLanguage(Language::English);
}

TEST_F(GameSceneTest, PointingHandAfterTwentyRealSeconds) {
    BootAt(0);
    EnterLevel();
    Seconds(19.5f);
    EXPECT_FALSE(Active(scene()->hand));
    // 19.5 s and 1 s more straddle the 20 s limit. Counter 0 has the free button, so its hand is
    // the one to appear.
    Seconds(1.0f);
    EXPECT_TRUE(Active(scene()->handFree));
    EXPECT_FALSE(Active(scene()->handAds));
}

TEST_F(GameSceneTest, NoPointingHandAfterAWin) {
    BootAt(0);
    EnterLevel();
    Seconds(15);
    scene()->curGameplay->Win();
    ASSERT_TRUE(Until([&] { return scene()->popup_Endgame && scene()->popup_Endgame->isOpened; }));
    Seconds(10);
    // 15 s before the win and at least 10 after it take the count past 20; the count goes on, but
    // the hand must stay hidden.
    EXPECT_GE(scene()->handCount(), 20);
    EXPECT_FALSE(Active(scene()->hand));
}

TEST_F(GameSceneTest, PointingHandNeverWithZero) {
    // Zero turns the hand off and does not mean "at once"; the seconds are still counted.
    Boot(30, {}, [](GameManager&) { DataManager::Instance->timeHandActive = 0; });
    EnterLevel();
    Seconds(30);
    EXPECT_FALSE(Active(scene()->hand));
    EXPECT_GE(scene()->handCount(), 29);
}

TEST_F(GameSceneTest, BlockInputReleasesAtTheFirstDueRelease) {
    Boot();
    EnterLevel();
    // Lets the block from the level's start run out, so only the two blocks below are measured.
    Seconds(0.5f);
    scene()->BlockInput(0.2f);
    scene()->BlockInput(1.0f);
    EXPECT_TRUE(Active(scene()->blockInput));
    // The 0.2 s release has come due and lifts the blocker, although the 1 s block has about 0.7 s
    // left: blocks do not add up or extend each other.
    Seconds(0.3f);
    EXPECT_FALSE(Active(scene()->blockInput));
}

TEST_F(GameSceneTest, PopupsPauseUntilTheLastOneCloses) {
    Boot();
    EnterLevel();
    EXPECT_FALSE(scene()->isFinish);
    Click("BtnSetting");
    Popup_Setting* settings = scene()->popupSettings.Get();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(scene()->isFinish);
    EXPECT_EQ(settings->backGround->alpha, 0.0f);
    Seconds(0.35f);
    EXPECT_NEAR(settings->backGround->alpha, 1.0f, 1e-4);
    Click("BtnLanguage");
    ASSERT_TRUE(scene()->popupLanguage);
    // The newest popup is drawn on top.
    EXPECT_EQ(scene()->popupLanguage->transform().GetSiblingIndex(),
              scene()->popupCanvas->transform().childCount() - 1);
    scene()->popupLanguage->Close();
    Seconds(0.5f);
    // The settings popup is still open beneath, so closing the language popup must not end the
    // pause.
    EXPECT_TRUE(scene()->isFinish);
    EXPECT_TRUE(settings->gameObject().IsActiveSelf());
    settings->Close();
    // The popup's object is hidden at once, but the pause outlasts it: still on after 0.2 s, over
    // by 0.35 s.
    EXPECT_FALSE(settings->gameObject().IsActiveSelf());
    Seconds(0.2f);
    EXPECT_TRUE(scene()->isFinish);
    Seconds(0.15f);
    EXPECT_FALSE(scene()->isFinish);
    EXPECT_FALSE(scene()->IsOpenPopUp());
}

TEST_F(GameSceneTest, ShowingAPopupTwiceReusesItsCopy) {
    Boot();
    EnterLevel();
    scene()->ShowPopupSetting();
    Popup_Setting* first = scene()->popupSettings.Get();
    first->Close();
    // Spoils the scale so that the second showing has to reset it to 1.
    first->transform().localScale = platform::Vec3(0.5f, 0.5f, 1);
    scene()->ShowPopupSetting();
    EXPECT_EQ(scene()->popupSettings.Get(), first);
    EXPECT_EQ(first->transform().localScale, platform::Vec3(1, 1, 1));
    // No time passes between Close() and the second showing, so the closed popup's entry is still
    // listed: two entries for one object, and a single child on the canvas.
    ASSERT_EQ(scene()->popups().size(), 2u);
    EXPECT_EQ(scene()->popups()[0].Get(), scene()->popups()[1].Get());
    EXPECT_EQ(scene()->popupCanvas->transform().childCount(), 1);
}

}  // namespace

namespace {

// The same path a player's taps take: the pointer over the buttons, through the UI hit test.
using TapTest = GameTest;

TEST_F(TapTest, TapsReachTheButtonsAndTheBlockerSwallowsThem) {
    BootAt(0);
    EnterLevel();
    TapOn("BtnSetting");  // during the 0.3 s block of the level's start
    EXPECT_FALSE(scene()->popupSettings);
    Seconds(0.4f);
    TapOn("BtnSetting");
    ASSERT_TRUE(scene()->popupSettings);
    EXPECT_TRUE(scene()->popupSettings->isOpened);
    Seconds(0.4f);
    TapOn("RowSound");
    EXPECT_EQ(save().volumeSound, 0);
    TapOn("BtnClose");
    EXPECT_FALSE(scene()->popupSettings->isOpened);
    // Waits out the closing pause before the next tap. At counter 0 the hint is free, so the tap
    // opens it without an ad.
    Seconds(0.4f);
    EXPECT_FALSE(scene()->isFinish);
    TapOn("BtnHintFree");
    ASSERT_TRUE(scene()->popupHint);
    EXPECT_TRUE(scene()->popupHint->isOpened);
}

}  // namespace
