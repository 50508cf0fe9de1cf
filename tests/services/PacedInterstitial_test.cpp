#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "core/RemoteConfig.h"
#include "platform/Config.h"
#include "platform/store/Journal.h"
#include "scene/Popup_Endgame.h"
#include "services/FirebaseManager.h"
#include "services/MaxManager.h"
#include "support/StandInAdsGame.h"
#include "support/WaitUntil.h"

using platform::Json;

namespace {

class PacedInterstitialTest : public StandInAdsGame {
protected:
    // Opens the end-of-level popup as a win does, and presses its next button.
    void FinishLevel() {
        before = scene()->Id();
        scene()->ShowPopupEndGame();
        ASSERT_TRUE(Until([&] { return Find("BtnNextLevel") != nullptr; }, 3));
        Seconds(1);
        TapOn("BtnNextLevel");
    }

    // The next level is prepared off the main thread: wait in wall time, not game time.
    void NextLevel() {
        ASSERT_TRUE(testing_support::WaitUntil(
            [&] { return scene() && scene()->Id() != before && scene()->curGameplay; },
            std::chrono::seconds(10), [&] { Frames(1); }))
            << "no level was built";
    }

    platform::ObjectId before;

    std::vector<std::string> Names(const std::string& service) {
        std::vector<std::string> out;
        for (const auto& r : platform::Journal::Main().Rows(service)) {
            out.push_back(r.name);
        }
        return out;
    }
};

TEST_F(PacedInterstitialTest, EndOfLevelShowsThePacedInterstitialAndWaitsForItsClose) {
    BootWithStandInAds(2);
    EnterLevel();
    ASSERT_TRUE(WaitReal([] { return FirebaseManager::firebaseInitialized.load(); }));
    ASSERT_TRUE(Until(
        [&] { return MaxManager::Instance && MaxManager::Instance->IsLoadInterstitial(); }, 5));

    // Counter 2 -> 3 reaches levelStartShowInterstitial, and no interstitial was shown yet.
    FinishLevel();
    EXPECT_EQ(save().level, 3);
    ASSERT_TRUE(standIn().Showing());
    EXPECT_TRUE(Find("AdOverlay"));
    Seconds(0.5f);
    EXPECT_EQ(scene()->Id(), before);  // the next level waits for the ad
    Seconds(0.7f);
    TapOn("AdCloseButton");
    NextLevel();
    EXPECT_FALSE(standIn().Showing());
    EXPECT_EQ(gm->lastTimeShowInter, platform::Device::Now());

    // Right after one, the pacing holds the next level's interstitial back.
    ASSERT_TRUE(Until([&] { return MaxManager::Instance->IsLoadInterstitial(); }, 5));
    FinishLevel();
    NextLevel();
    EXPECT_FALSE(standIn().Showing());

    // More than timeBetweenShowInter later, it comes again.
    platform::Device::SetNowForTest(
        platform::Device::Now() +
        std::chrono::milliseconds(RemoteConfig::CONFIG->timeBetweenShowInter + 1));
    FinishLevel();
    EXPECT_TRUE(standIn().Showing());

    // The journal: per interstitial shown, the show event twice (the report, then the
    // display), one paid impression with its six parameters, and two attribution records.
    const std::string unit = MaxManager::InterstitialAdUnitId();
    int showEvents = 0;
    int impressions = 0;
    int levelStarts = 0;
    for (const auto& r : platform::Journal::Main().Rows("analytics")) {
        showEvents += r.name == "ad_show_interstitial";
        levelStarts += r.name == "level_start";
        if (r.name == "ad_impression" && r.params["ad_unit_name"] == unit) {
            ++impressions;
            EXPECT_EQ(r.params.size(), 6u);
        }
    }
    EXPECT_EQ(showEvents, 4);
    EXPECT_EQ(impressions, 2);
    EXPECT_GE(levelStarts, 2);
    int revenue = 0;
    int shown = 0;
    for (const auto& r : platform::Journal::Main().Rows("attribution")) {
        revenue += r.name == "ad_revenue" && r.params["adUnit"] == unit;
        shown += r.name == "event" &&
                 r.params["eventToken"] ==
                     platform::Config::GetString("attribution.eventTokens.interstitialShown");
    }
    EXPECT_EQ(revenue, 2);
    EXPECT_EQ(shown, 2);
}

TEST_F(PacedInterstitialTest, WithoutAnAdTheNextLevelLoadsAtOnce) {
    BootWithStandInAds(2);
    Json root = platform::Config::Root();
    root.merge_patch(Json{{"ads", {{"interstitial", {{"fillRate", 0}}}}}});
    platform::Config::Set(root, platform::Config::Source());
    EnterLevel();
    FinishLevel();
    NextLevel();
    EXPECT_FALSE(standIn().Showing());
    EXPECT_EQ(save().level, 3);
}

}  // namespace
