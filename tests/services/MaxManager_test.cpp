#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "core/Constant.h"
#include "core/RemoteConfig.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/vendor/AdNetworkSdk.h"
#include "platform/vendor/StandInAdNetwork.h"
#include "services/AdjustManager.h"
#include "services/FirebaseManager.h"
#include "services/MaxManager.h"
#include "support/ScopedValue.h"
#include "support/ServiceHost.h"

using platform::AdErrorInfo;
using platform::AdInfo;
using platform::AdKind;
using platform::AdNetworkSdk;
using platform::Json;
using platform::Log;
using platform::StandInAdNetwork;

namespace {
// Builds the ad settings with no latency and one-second countdowns, then lays the test's own
// settings over them. The merge goes down into nested objects, so {"interstitial": {"fillRate":
// 0}} adds a fill rate and keeps that format's latency and countdown. A null in the patch would
// remove the key instead.
Json Fast(Json extra = Json::object()) {
    Json ads = {{"initLatencyMs", 0},
                {"interstitial", {{"loadLatencyMs", 0}, {"countdownSeconds", 1}}},
                {"rewarded", {{"loadLatencyMs", 0}, {"countdownSeconds", 1}}},
                {"appOpen", {{"loadLatencyMs", 0}, {"countdownSeconds", 1}}},
                {"banner", {{"loadLatencyMs", 0}}}};
    ads.merge_patch(extra);
    return Json{{"ads", ads}};
}

// The cast to a reference throws std::bad_cast if the installed SDK is not a StandInAdNetwork, so
// a wrong setup stops the test here.
StandInAdNetwork& Ads() {
    return dynamic_cast<StandInAdNetwork&>(AdNetworkSdk::Get());
}

// A live MaxManager whose SDK has started (its first frame starts it).
struct AdsFixture {
    // The host is built in the initialiser list, so the settings are in place before
    // RemoteConfig::Init and before the component is created. Passing start = false leaves the
    // first frame to the test, which can then subscribe to SDK events before the first load is
    // answered.
    explicit AdsFixture(Json extra = Json::object(), bool start = true,
                        float frameSeconds = 1.0f / 60)
        : h(Fast(std::move(extra)), frameSeconds) {
        RemoteConfig::Init();
        max = h.host().world().CreateObject("MaxManager")->AddComponent<MaxManager>();
        if (start) {
            h.Step(0.1f);
        }
    }
    // Holds the world in which max lives, so max must not be used once the host is gone.
    ServiceHost h;
    MaxManager* max = nullptr;
};

// Counts how often the callbacks run, which tells "once" from "twice" as well as from "not at
// all". The returned functions capture this, so the Counter must stay alive and in place for as
// long as one of them may be called.
struct Counter {
    int finish = 0;
    int fail = 0;
    std::function<void()> Finish() {
        return [this] { ++finish; };
    }
    std::function<void()> Fail() {
        return [this] { ++fail; };
    }
};
}  // namespace

TEST(MaxManager, StartsTheSdkAndLoadsEachFormat) {
    // Cleared before the fixture is built, so the messages checked below come from this start and
    // not from an earlier test.
    Log::ClearCapture();
    AdsFixture f;
    EXPECT_TRUE(Log::Contains("MAX SDK Initialized"));
    EXPECT_TRUE(Log::Contains("Interstitial loaded"));
    EXPECT_TRUE(Log::Contains("Rewarded ad loaded"));
    EXPECT_TRUE(f.max->IsLoadInterstitial());
    EXPECT_TRUE(f.max->isRewardedVideoAvailable());
    EXPECT_TRUE(f.max->IsOpenAdsAvailable());
    // The banner is made at the bottom with an opaque black background and the id's blank.
    const auto* banner = Ads().BannerOf(MaxManager::BannerAdUnitId());
    ASSERT_TRUE(banner);
    EXPECT_EQ(MaxManager::BannerAdUnitId().front(), ' ');
    EXPECT_EQ(banner->position, platform::BannerPosition::BottomCenter);
    EXPECT_EQ(banner->background, (platform::Color{0, 0, 0, 1}));
    // The world's first frame after the game controller's call does not start it twice.
    f.max->OnStart();
    f.h.Step(0.1f);
    // A second start would have subscribed another handler and made this 2.
    EXPECT_EQ(Ads().OnSdkInitializedEvent.Count(), 1u);
}

TEST(MaxManager, LoadRetriesWaitTwoToSixtyFourSecondsAndResetAfterSuccessOrClick) {
    // Minutes of retries in quarter-second frames, which land on every retry time exactly (the
    // delays are whole seconds). The stand-in answers a load in the frame after it is asked, so
    // a gap between two failures is exactly its retry delay and one frame.
    constexpr float kFrame = 0.25f;
    // Not started yet: the listener below has to be in place before the first failure, or the
    // first gap would be missed.
    AdsFixture f(Json{{"interstitial", {{"fillRate", 0}}}}, false, kFrame);
    std::vector<float> failures;
    Ads().Interstitial.OnAdLoadFailedEvent += [&](const std::string&, const AdErrorInfo&) {
        failures.push_back(platform::Clock::gameTime);
    };
    // 255 s in all. Eight failures need seven gaps, 2 + 4 + 8 + 16 + 32 + 64 + 64 = 190 s plus
    // seven frames, so they fit with room to spare.
    f.h.Step(2 + 4 + 8 + 16 + 32 + 64 + 64 + 64 + 1);
    ASSERT_GE(failures.size(), 8u);
    // The delay doubles with each failure and stays at 64 s from the sixth on. Exact comparison of
    // floats works because whole seconds and quarter seconds have exact binary forms.
    const float want[] = {2, 4, 8, 16, 32, 64, 64};
    for (size_t i = 0; i < std::size(want); ++i) {
        EXPECT_EQ(failures[i + 1] - failures[i], want[i] + kFrame) << "retry " << i + 1;
    }
    EXPECT_TRUE(Log::Contains("Interstitial failed to load with error code: "));

    // A success sets the counter back: the next failure waits 2 s again.
    Ads().FormatSettings(AdKind::Interstitial).fillRate = 1;
    // The new fill rate only counts at the next load, and the retry already pending may still be
    // up to 64 s away, so the wait has to outlast it.
    ASSERT_TRUE(f.h.WaitFor([&] { return f.max->IsLoadInterstitial(); }, 100000));
    EXPECT_EQ(f.max->interstitialRetryAttempt, 0);
    // The ad already loaded can still be shown; it is the load requested at its close that now
    // fails.
    Ads().FormatSettings(AdKind::Interstitial).fillRate = 0;
    f.max->ShowInterstitial("inter_endgame", nullptr);
    f.h.Step(1.1f);
    ASSERT_TRUE(Ads().Close());
    // Drops the failures of the first part, so that index 0 is the load made at the close.
    failures.clear();
    // At four frames a second this is ten frames: the load at the close fails in the first, and
    // its retry 2.25 s later. The next retry would need another 4.25 s, hence exactly two
    // failures.
    f.h.Step(2.5f);
    ASSERT_EQ(failures.size(), 2u);  // the load at close, then its first retry
    EXPECT_EQ(failures[1] - failures[0], 2 + kFrame) << "first retry after a success";

    // So does a click on an interstitial.
    f.h.Step(4 + 8 + 1);
    EXPECT_GE(f.max->interstitialRetryAttempt, 3);
    // Raised by hand, since no ad can load at this fill rate and so none is there to be clicked.
    Ads().Interstitial.OnAdClickedEvent.Invoke(MaxManager::InterstitialAdUnitId(), AdInfo{});
    EXPECT_EQ(f.max->interstitialRetryAttempt, 0);
}

TEST(MaxManager, RewardedRetriesToo) {
    AdsFixture f(Json{{"rewarded", {{"fillRate", 0}}}});
    // The first failure falls in the fixture's own step; the others follow after about 2, 6 and 14
    // s. The fifth would wait 16 s more, so the counter stands at 4.
    f.h.Step(2 + 4 + 8 + 0.5f);
    EXPECT_EQ(f.max->rewardedRetryAttempt, 4);
    EXPECT_TRUE(Log::Contains("Rewarded ad failed to load with error code: "));
}

namespace {
// The attribution event tokens tracked so far, in order.
std::vector<std::string> AttributionTokens(ServiceHost& h) {
    std::vector<std::string> out;
    for (const auto& r : h.Rows("attribution")) {
        // The same journal service also holds "ad_revenue" rows, which are not token events.
        if (r.name == "event") {
            out.push_back(r.params["eventToken"]);
        }
    }
    return out;
}
}  // namespace

TEST(MaxManager, RewardedGrantsOnlyWhenTheRewardCameBeforeTheClose) {
    AdsFixture f;
    AdjustManager::Init();
    Counter c;
    // Watched to the end: OnFinish once.
    ASSERT_TRUE(f.max->ShowRewardedAd("Reward Hint", c.Finish(), c.Fail()));
    EXPECT_TRUE(f.max->showingVideoAds);
    // Past the one-second countdown, so the reward arrives while the ad is still open. The
    // callback must nevertheless wait for the close.
    f.h.Step(1.2f);
    EXPECT_TRUE(f.max->recieveReward);
    // No frame is stepped between the close and the checks: OnFinish runs, and the flags are
    // cleared, within the close itself.
    ASSERT_TRUE(Ads().Close());
    EXPECT_EQ(c.finish, 1);
    EXPECT_EQ(c.fail, 0);
    EXPECT_FALSE(f.max->recieveReward);
    EXPECT_FALSE(f.max->showingVideoAds);
    EXPECT_FALSE(f.max->isStartWaitting_Reward);
    EXPECT_TRUE(Log::Contains("Rewarded ad dismissed"));
    // Shown, then completed.
    EXPECT_EQ(AttributionTokens(f.h), (std::vector<std::string>{"q2rwsh", "q3rwcp"}));

    // Closed early: OnFail, no OnFinish; a reward reported after the close changes nothing.
    f.h.Step(0.1f);
    ASSERT_TRUE(f.max->ShowRewardedAd("Reward Hint", c.Finish(), c.Fail()));
    // Well short of the one-second countdown, so no reward has been given when the ad is skipped.
    f.h.Step(0.3f);
    ASSERT_TRUE(Ads().Skip());
    EXPECT_EQ(c.finish, 1);
    EXPECT_EQ(c.fail, 1);
    Ads().Rewarded.OnAdReceivedRewardEvent.Invoke(MaxManager::RewardedAdUnitId(),
                                                  platform::AdReward{}, AdInfo{});
    f.h.Step(0.1f);
    EXPECT_EQ(c.finish, 1);
    // The next request starts from a cleared flag.
    ASSERT_TRUE(f.max->ShowRewardedAd("Reward Hint", nullptr, nullptr));
    EXPECT_FALSE(f.max->recieveReward);
}

TEST(MaxManager, RewardedWithoutAnAdFailsAtOnceAndAsksForOne) {
    AdsFixture f(Json{{"rewarded", {{"fillRate", 0}}}});
    Counter c;
    Log::ClearCapture();
    // Having no ad is reported twice over, by the false return and by OnFail, which has already
    // run when the call returns.
    EXPECT_FALSE(f.max->ShowRewardedAd("Reward Hint", c.Finish(), c.Fail()));
    EXPECT_EQ(c.fail, 1);
    EXPECT_EQ(c.finish, 0);
    EXPECT_FALSE(f.max->showingVideoAds);
    EXPECT_FALSE(f.max->isStartWaitting_Reward);
    EXPECT_TRUE(Log::Contains("Lỗi chưa load đc Video Ads"));
    // For a rewarded ad this is an ordinary message, while a missing interstitial is logged as an
    // error.
    EXPECT_FALSE(Log::ContainsError("Lỗi chưa load đc Video Ads"));
}

// Loads succeed here and only the display fails, so each show is accepted first and its failure
// arrives as an SDK event in a later frame. Both formats are pending at the same time, which also
// checks that each keeps its own callback.
TEST(MaxManager, DisplayFailuresRunTheCallersCallback) {
    AdsFixture f(
        {{"interstitial", {{"displayFailRate", 1}}}, {"rewarded", {{"displayFailRate", 1}}}});
    Counter inter;
    Counter rewarded;
    f.max->ShowInterstitial("inter_endgame", inter.Finish());
    EXPECT_TRUE(f.max->isStartWaitting_Inter);
    // True means only that the show was accepted; the failure is not known yet.
    EXPECT_TRUE(f.max->ShowRewardedAd("Reward Hint", rewarded.Finish(), rewarded.Fail()));
    f.h.Step(0.1f);
    EXPECT_EQ(inter.finish, 1);
    EXPECT_EQ(rewarded.fail, 1);
    EXPECT_EQ(rewarded.finish, 0);
    EXPECT_FALSE(f.max->isStartWaitting_Inter);
    EXPECT_FALSE(f.max->showingVideoAds);
    EXPECT_TRUE(Log::Contains("Interstitial failed to display with error code: "));
    EXPECT_TRUE(Log::Contains("Rewarded ad failed to display with error code: "));
}

namespace {
// An SDK whose show calls raise, as a broken binding would.
class RaisingAds : public StandInAdNetwork {
public:
    using StandInAdNetwork::StandInAdNetwork;
    // Only the two show calls are replaced. Loading still works as in the base class, so
    // MaxManager finds an ad ready and gets as far as the call that throws.
    void ShowInterstitial(const std::string&) override { throw std::runtime_error("boom"); }
    void ShowRewardedAd(const std::string&) override { throw std::runtime_error("bang"); }
};
}  // namespace

TEST(MaxManager, ShowErrorsAreLoggedAndTheCallbacksRunOnce) {
    ServiceHost h(Fast());
    // Replaced before MaxManager exists, so that it starts on the raising SDK. AdsFixture would be
    // too late, as it creates and starts the component in its constructor. The host comes first
    // because the settings are read from its configuration.
    AdNetworkSdk::Set(std::make_shared<RaisingAds>(platform::AdNetworkSettings::FromConfig()));
    RemoteConfig::Init();
    auto* max = h.host().world().CreateObject("MaxManager")->AddComponent<MaxManager>();
    h.Step(0.1f);
    Counter inter;
    Counter rewarded;
    Log::ClearCapture();
    // The exception must not leave MaxManager. No frame is stepped before the checks, so the
    // callbacks have to run within the show calls.
    max->ShowInterstitial("inter_endgame", inter.Finish());
    EXPECT_FALSE(max->ShowRewardedAd("Reward Hint", rewarded.Finish(), rewarded.Fail()));
    EXPECT_EQ(inter.finish, 1);
    EXPECT_EQ(rewarded.fail, 1);
    EXPECT_FALSE(max->isStartWaitting_Inter);
    EXPECT_FALSE(max->showingVideoAds);
    EXPECT_TRUE(Log::ContainsError("Lỗi Inter: boom"));
    EXPECT_TRUE(Log::ContainsError("Lỗi VideoAds: bang"));
}

TEST(MaxManager, InterstitialRunsOnFinishAtCloseOrAtOnceWithoutAnAd) {
    AdsFixture f;
    // The "ad_show_interstitial" events depend on this flag, unlike "ad_impression".
    FirebaseManager::firebaseInitialized = true;
    Counter c;
    f.max->ShowInterstitial("inter_endgame", c.Finish());
    f.h.Step(0.5f);
    EXPECT_EQ(c.finish, 0);
    EXPECT_TRUE(Log::Contains("Interstitial Displayed"));
    f.h.Step(0.7f);
    ASSERT_TRUE(Ads().Close());
    EXPECT_EQ(c.finish, 1);
    EXPECT_TRUE(Log::Contains("Interstitial dismissed"));
    // Once from the show report's side call, once when the SDK reports it displayed.
    EXPECT_EQ(f.h.Names("analytics"),
              (std::vector<std::string>{"ad_show_interstitial", "ad_show_interstitial",
                                        "ad_impression"}));

    // The close asked for the next one; take it away to test the no-ad path.
    Ads().FormatSettings(AdKind::Interstitial).fillRate = 0;
    // Lets the load requested at the close fail. Its retry is 2 s away, so raising the fill rate
    // again does not bring an ad before the show below.
    f.h.Step(0.1f);
    Ads().FormatSettings(AdKind::Interstitial).fillRate = 1;
    Log::ClearCapture();
    AdjustManager::Init();
    Counter none;
    f.max->ShowInterstitial("inter_endgame", none.Finish());
    EXPECT_EQ(none.finish, 1);
    EXPECT_TRUE(AttributionTokens(f.h).empty());  // no show, no event
    EXPECT_FALSE(f.max->isStartWaitting_Inter);
    EXPECT_TRUE(Log::ContainsError("Lỗi chưa load đc Inter"));
    // Far shorter than the 2 s retry delay, so an ad that is ready now can only come from the
    // request made by the failed show.
    f.h.Step(0.1f);
    EXPECT_TRUE(f.max->IsLoadInterstitial());  // the failed show asked for a new one
}

TEST(MaxManager, OfflineNoInterstitialIsRequested) {
    // Set before the fixture, whose first step already requests the ads.
    platform::Device::SetReachabilityForTest(platform::Device::Reachability::NotReachable);
    AdsFixture f;
    Counter c;
    f.max->ShowInterstitial("inter_endgame", c.Finish());
    // Long enough for a first retry after 2 s, so a delayed request would show up in the journal
    // too.
    f.h.Step(5);
    // Lifts the override before the checks, so it does not reach later tests.
    platform::Device::SetReachabilityForTest(std::nullopt);
    EXPECT_EQ(c.finish, 1);
    for (const auto& name : f.h.Names("ads")) {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(name.rfind("interstitial_", 0), std::string::npos) << name;
    }
    EXPECT_TRUE(f.max->isRewardedVideoAvailable());  // rewarded loads regardless
}

TEST(MaxManager, AppOpenCallbackRunsAtOnceWithoutAnAdOrAfterTheClose) {
    AdsFixture f(Json{{"appOpen", {{"fillRate", 0}}}});
    Counter c;
    f.max->ShowAppOpen(c.Finish());
    EXPECT_EQ(c.finish, 1);
    Ads().FormatSettings(AdKind::AppOpen).fillRate = 1;
    f.max->ShowAppOpen(nullptr);  // asks for one
    f.h.Step(0.1f);
    ASSERT_TRUE(f.max->IsOpenAdsAvailable());
    f.max->ShowAppOpen(c.Finish());
    // The countdown is over, yet the count stays at 1 until the ad is closed.
    f.h.Step(1.2f);
    EXPECT_EQ(c.finish, 1);
    ASSERT_TRUE(Ads().Close());
    EXPECT_EQ(c.finish, 2);
    f.h.Step(0.1f);
    EXPECT_TRUE(f.max->IsOpenAdsAvailable());  // the close asked for the next one
}

TEST(MaxManager, EveryPaidImpressionOfTheFourFormatsIsTrackedOnce) {
    // Each format has its own revenue, so a mix-up between formats would show. All four are powers
    // of two, which lets the amounts be compared exactly.
    AdsFixture f(Json{{"interstitial", {{"revenue", 0.5}}},
                      {"rewarded", {{"revenue", 0.25}}},
                      {"appOpen", {{"revenue", 0.125}}},
                      {"banner", {{"revenue", 0.0625}}}});
    AdjustManager::Init();
    // "ad_impression" goes straight to analytics: neither the switch nor the initialised flag
    // holds it back.
    testing_support::ScopedValue off(Constant::LOG_FIREBASE, false);
    ASSERT_FALSE(FirebaseManager::firebaseInitialized);
    f.max->ShowInterstitial("inter_endgame", nullptr);
    f.h.Step(1.2f);
    ASSERT_TRUE(Ads().Close());
    f.max->ShowRewardedAd("Reward Hint", nullptr, nullptr);
    f.h.Step(1.2f);
    ASSERT_TRUE(Ads().Close());
    f.max->ShowAppOpen(nullptr);
    f.h.Step(1.2f);
    ASSERT_TRUE(Ads().Close());
    f.max->ShowBanner();
    EXPECT_TRUE(f.max->isBannerShowing);
    f.h.Step(0.1f);

    struct Want {
        std::string unit;
        double revenue;
    };
    // Listed in the order in which the ads are shown above, because the rows are matched by index.
    const Want want[] = {{MaxManager::InterstitialAdUnitId(), 0.5},
                         {MaxManager::RewardedAdUnitId(), 0.25},
                         {MaxManager::AOAUnitId(), 0.125},
                         {MaxManager::BannerAdUnitId(), 0.0625}};
    std::vector<platform::Journal::Row> revenue;
    for (auto& r : f.h.Rows("attribution")) {
        if (r.name == "ad_revenue") {
            revenue.push_back(r);
        }
    }
    std::vector<platform::Journal::Row> impressions;
    for (auto& r : f.h.Rows("analytics")) {
        if (r.name == "ad_impression") {
            impressions.push_back(r);
        }
    }
    // Exactly four rows each: a missing or repeated report stops the test before the rows are
    // indexed.
    ASSERT_EQ(revenue.size(), 4u);
    ASSERT_EQ(impressions.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(revenue[i].params["source"], "applovin_max_sdk");
        EXPECT_EQ(revenue[i].params["currency"], "USD");
        EXPECT_EQ(revenue[i].params["revenue"], want[i].revenue);
        EXPECT_EQ(revenue[i].params["network"], "HouseAds");
        EXPECT_EQ(revenue[i].params["adUnit"], want[i].unit);
        // Compares the whole object, so an additional parameter fails as well as a missing or
        // wrong one.
        EXPECT_EQ(impressions[i].params, (Json{{"ad_platform", "AppLovin"},
                                               {"ad_source", "HouseAds"},
                                               {"ad_unit_name", want[i].unit},
                                               {"ad_format", ""},
                                               {"value", want[i].revenue},
                                               {"currency", "USD"}}));
    }
    EXPECT_TRUE(Log::Contains("Interstitial revenue paid"));
    EXPECT_TRUE(Log::Contains("MAX: App Open ad revenue paid"));
    EXPECT_TRUE(Log::Contains("MAX: Banner ad revenue paid"));
}

TEST(MaxManager, ADuplicateDestroysItselfAndTheFirstStays) {
    AdsFixture f;
    auto* second = f.h.host().world().CreateObject("Another")->AddComponent<MaxManager>();
    (void)second;
    // Gives the second component its first frame. It must neither replace Instance nor add its own
    // handler to the SDK's event.
    f.h.Step(0.1f);
    EXPECT_EQ(MaxManager::Instance.Get(), f.max);
    EXPECT_EQ(Ads().OnSdkInitializedEvent.Count(), 1u);
}
