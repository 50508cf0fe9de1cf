#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Config.h"
#include "platform/store/Journal.h"
#include "platform/ui/Text.h"
#include "scene/Localization.h"
#include "scene/Popup_Hint.h"
#include "services/MaxManager.h"
#include "support/StandInAdsGame.h"

namespace {

class RewardedHintTest : public StandInAdsGame {
protected:
    bool HintShown() {
        GameplayBase* puzzle = scene()->curGameplay.Get();
        return puzzle && puzzle->hint && puzzle->hint->IsActiveSelf();
    }
    bool RewardedReady() {
        return MaxManager::Instance && MaxManager::Instance->isRewardedVideoAvailable();
    }
    static std::vector<std::string> AttributionTokens() {
        std::vector<std::string> out;
        for (const auto& r : platform::Journal::Main().Rows("attribution")) {
            if (r.name == "event") {
                out.push_back(r.params["eventToken"]);
            }
        }
        return out;
    }
    static std::string Token(const char* name) {
        return platform::Config::GetString(std::string("attribution.eventTokens.") + name);
    }
};

// The paid hint through the real button and the house ad's own buttons: skipping it reveals
// nothing, watching it to the end and closing it reveals the hint and opens its popup.
TEST_F(RewardedHintTest, TheHintComesOnlyWithAWatchedAd) {
    BootWithStandInAds(2);  // counter 2: the hint costs an ad from the third position on
    EnterLevel();
    ASSERT_TRUE(Until([&] { return RewardedReady(); }, 5));
    Seconds(0.4f);  // past the level's start block

    TapOn("BtnHintAds");
    ASSERT_TRUE(standIn().Showing());
    EXPECT_TRUE(MaxManager::Instance->showingVideoAds);
    TapOn("AdSkipButton");
    EXPECT_FALSE(standIn().Showing());
    EXPECT_FALSE(HintShown());
    EXPECT_FALSE(scene()->popupHint && scene()->popupHint->isOpened);
    EXPECT_EQ(AttributionTokens(), std::vector<std::string>{Token("rewardedShown")});

    ASSERT_TRUE(Until([&] { return RewardedReady(); }, 5));
    Seconds(0.4f);
    TapOn("BtnHintAds");
    ASSERT_TRUE(standIn().Showing());
    EXPECT_FALSE(HintShown());  // nothing before the close
    Seconds(1.1f);
    EXPECT_TRUE(MaxManager::Instance->recieveReward);
    EXPECT_FALSE(HintShown());
    TapOn("AdCloseButton");
    EXPECT_FALSE(standIn().Showing());
    EXPECT_TRUE(HintShown());
    ASSERT_TRUE(scene()->popupHint);
    EXPECT_TRUE(scene()->popupHint->isOpened);
    EXPECT_EQ(AttributionTokens(),
              (std::vector<std::string>{Token("rewardedShown"), Token("rewardedShown"),
                                        Token("rewardedCompleted")}));
}

// The house ad's words come from the game, in the player's language.
TEST_F(RewardedHintTest, TheAdViewsSpeakThePlayersLanguage) {
    BootWithStandInAds(2);
    EnterLevel();
    DataManager::Instance->gameSave->curLanguage = Language::French;
    Localization::SetLanguage(Language::French);
    ASSERT_TRUE(Until([&] { return RewardedReady(); }, 5));
    Seconds(0.4f);
    TapOn("BtnHintAds");
    ASSERT_TRUE(standIn().Showing());
    auto textOf = [&](const char* name) {
        platform::GameObject* go = Find(name);
        auto* text = go ? go->GetComponent<platform::Text>() : nullptr;
        return text ? text->text : std::string("(none: ") + name + ")";
    };
    EXPECT_EQ(textOf("AdSkipLabel"), "Passer (sans récompense)");
    EXPECT_EQ(textOf("AdPitch"), "Regarde jusqu'au bout pour obtenir ton indice");
    EXPECT_EQ(textOf("AdCountdown"), "Fermer dans 1");
    Seconds(1.1f);
    EXPECT_EQ(textOf("AdCloseLabel"), "Fermer");
}

}  // namespace
