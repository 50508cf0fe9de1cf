/*
 * Drives the simulated ad network through load, show and close, and checks the exact order of the
 * events it raises. Fast builds a configuration with no latency and short countdowns, a
 * ServiceHost is created from it, and Started initialises the SDK. A Recorder is then attached to
 * one ad format and turns its events into strings. Work completes when the host is stepped, not
 * inside the SDK call, so the tests step after a load before they look at its result. The order is
 * therefore host, Started, Attach, load, step, show, step.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/vendor/AdNetworkSdk.h"
#include "platform/vendor/StandInAdNetwork.h"
#include "support/ServiceHost.h"

using platform::AdErrorInfo;
using platform::AdInfo;
using platform::AdNetworkSdk;
using platform::AdReward;
using platform::Json;
using platform::StandInAdNetwork;

namespace {
// Merges extra over the defaults key by key, down through nested objects, so a test names just
// what it changes. Passing interstitial revenue 0.25, for instance, keeps that format's zero
// latency and its countdown of 1 second. A null in extra would remove the key instead of setting
// it.
Json Fast(Json extra = Json::object()) {
    Json ads = {{"initLatencyMs", 0},
                {"interstitial", {{"loadLatencyMs", 0}, {"countdownSeconds", 1}}},
                {"rewarded", {{"loadLatencyMs", 0}, {"countdownSeconds", 2}}},
                {"appOpen", {{"loadLatencyMs", 0}, {"countdownSeconds", 1}}},
                {"banner", {{"loadLatencyMs", 0}}}};
    ads.merge_patch(extra);
    return Json{{"ads", ads}};
}

// The handlers capture this, so a Recorder must stay at one address after Attach and must be alive
// whenever the SDK raises an event. Prices go through std::to_string, which prints six decimals:
// 0.25 is expected as "0.250000".
struct Recorder {
    std::vector<std::string> events;
    void Attach(platform::AdEvents& e, const std::string& fmt) {
        e.OnAdLoadedEvent += [this, fmt](auto&, auto&) { events.push_back(fmt + " loaded"); };
        e.OnAdLoadFailedEvent += [this, fmt](auto&, const AdErrorInfo& err) {
            events.push_back(fmt + " load failed " + std::to_string(err.code));
        };
        e.OnAdDisplayedEvent += [this, fmt](auto&, auto&) { events.push_back(fmt + " displayed"); };
        e.OnAdDisplayFailedEvent += [this, fmt](auto&, const AdErrorInfo& err, auto&) {
            events.push_back(fmt + " display failed " + std::to_string(err.code));
        };
        e.OnAdClickedEvent += [this, fmt](auto&, auto&) { events.push_back(fmt + " clicked"); };
        e.OnAdHiddenEvent += [this, fmt](auto&, auto&) { events.push_back(fmt + " hidden"); };
        e.OnAdRevenuePaidEvent += [this, fmt](auto&, const AdInfo& info) {
            events.push_back(fmt + " revenue " + std::to_string(info.revenue));
        };
        e.OnAdReceivedRewardEvent +=
            [this, fmt](auto&, const AdReward&, auto&) { events.push_back(fmt + " reward"); };
    }
};

// The cast to a reference throws std::bad_cast if another implementation is active. Even with zero
// latency, initialisation needs one step of the host to finish. The check is an EXPECT because
// ASSERT macros return without a value and can't be used in a function that returns a reference.
StandInAdNetwork& Started(ServiceHost& h) {
    auto& sdk = dynamic_cast<StandInAdNetwork&>(AdNetworkSdk::Get());
    sdk.SetSdkKey("key");
    sdk.InitializeSdk();
    h.Step(0.05f);
    EXPECT_TRUE(sdk.IsInitialized());
    return sdk;
}
}  // namespace

TEST(StandInAdNetwork, InterstitialClosesOnlyAfterItsCountdown) {
    ServiceHost h(Fast({{"interstitial", {{"revenue", 0.25}}}}));
    auto& sdk = Started(h);
    Recorder rec;
    rec.Attach(sdk.Interstitial, "inter");
    sdk.LoadInterstitial("u1");
    h.Step(0.05f);
    ASSERT_TRUE(sdk.IsInterstitialReady("u1"));
    sdk.ShowInterstitial("u1");
    h.Step(0.05f);
    ASSERT_TRUE(sdk.Showing());
    EXPECT_FALSE(sdk.Close());  // the close button is not there yet
    EXPECT_TRUE(sdk.ClickCard());
    // The ad was refused at about 0.05 s of its 1 s countdown; this step brings the total to 1.05
    // s.
    h.Step(1.0f);
    EXPECT_TRUE(sdk.Close());
    EXPECT_FALSE(sdk.Showing());
    EXPECT_FALSE(sdk.IsInterstitialReady("u1"));  // shown ads are used up
    EXPECT_EQ(rec.events,
              (std::vector<std::string>{"inter loaded", "inter displayed", "inter revenue 0.250000",
                                        "inter clicked", "inter hidden"}));
    // The host's own log starts one entry earlier than the recorder, which was attached after
    // initialisation.
    EXPECT_EQ(h.Names("ads"),
              (std::vector<std::string>{"sdk_initialized", "interstitial_loaded",
                                        "interstitial_displayed", "interstitial_revenue_paid",
                                        "interstitial_clicked", "interstitial_hidden"}));
}

TEST(StandInAdNetwork, RewardComesAtTheCountdownEndAndSkippingGrantsNothing) {
    ServiceHost h(Fast());
    auto& sdk = Started(h);
    Recorder rec;
    rec.Attach(sdk.Rewarded, "rw");
    sdk.LoadRewardedAd("r");
    h.Step(0.05f);
    sdk.ShowRewardedAd("r");
    h.Step(1.0f);
    // Skipped 1 s into a 2 s countdown: the ad is hidden with no reward, yet its revenue was
    // already counted when it was displayed.
    EXPECT_TRUE(sdk.Skip());
    sdk.LoadRewardedAd("r");
    h.Step(0.05f);
    sdk.ShowRewardedAd("r");
    // 2.1 s passes the whole countdown, so the reward is expected before the hidden event.
    h.Step(2.1f);
    EXPECT_TRUE(sdk.Close());
    std::vector<std::string> want = {"rw loaded",           "rw displayed", "rw revenue 0.010000",
                                     "rw hidden",           "rw loaded",    "rw displayed",
                                     "rw revenue 0.010000", "rw reward",    "rw hidden"};
    EXPECT_EQ(rec.events, want);
}

TEST(StandInAdNetwork, FillRateReachabilityAndDisplayFailures) {
    {
        // A fill rate of 0 makes the load fail with the configured code.
        ServiceHost h(Fast({{"interstitial", {{"fillRate", 0}, {"noFillErrorCode", 204}}}}));
        auto& sdk = Started(h);
        Recorder rec;
        rec.Attach(sdk.Interstitial, "inter");
        sdk.LoadInterstitial("u");
        h.Step(0.05f);
        EXPECT_EQ(rec.events, std::vector<std::string>{"inter load failed 204"});
    }
    {
        // Reachability sits at the top of the ads settings, not under one format, and has its own
        // error code.
        ServiceHost h(Fast({{"reachable", false}, {"networkErrorCode", -1009}}));
        auto& sdk = Started(h);
        Recorder rec;
        rec.Attach(sdk.AppOpen, "aoa");
        sdk.LoadAppOpenAd("a");
        h.Step(0.05f);
        EXPECT_EQ(rec.events, std::vector<std::string>{"aoa load failed -1009"});
    }
    {
        // Here the load succeeds and the failure comes at the show: no displayed, revenue or
        // hidden event may follow.
        ServiceHost h(Fast({{"interstitial", {{"displayFailRate", 1}, {"displayErrorCode", -7}}}}));
        auto& sdk = Started(h);
        Recorder rec;
        rec.Attach(sdk.Interstitial, "inter");
        sdk.LoadInterstitial("u");
        h.Step(0.05f);
        sdk.ShowInterstitial("u");
        h.Step(0.05f);
        EXPECT_FALSE(sdk.Showing());
        EXPECT_EQ(rec.events,
                  (std::vector<std::string>{"inter loaded", "inter display failed -7"}));
    }
}

TEST(StandInAdNetwork, AutoCloseEndsFullScreenAdsAfterTheirCountdown) {
    ServiceHost h(Fast({{"autoClose", true}}));
    auto& sdk = Started(h);
    Recorder rec;
    rec.Attach(sdk.Rewarded, "rw");
    sdk.LoadRewardedAd("r");
    h.Step(0.05f);
    sdk.ShowRewardedAd("r");
    h.Step(1.0f);
    EXPECT_TRUE(sdk.Showing());
    // At 1 s of 2 the ad was still up; 2.2 s in total is past the end, and nobody calls Close.
    h.Step(1.2f);
    EXPECT_FALSE(sdk.Showing());
    // Guards the index below: size() is unsigned, so subtracting 2 from a shorter list would wrap
    // around.
    ASSERT_GE(rec.events.size(), 2u);
    EXPECT_EQ(rec.events[rec.events.size() - 2], "rw reward");
    EXPECT_EQ(rec.events.back(), "rw hidden");
}

TEST(StandInAdNetwork, BannerPaysOnShowAndOnEachRefresh) {
    ServiceHost h(Fast({{"bannerRefreshSeconds", 10}}));
    auto& sdk = Started(h);
    Recorder rec;
    rec.Attach(sdk.Banner, "banner");
    sdk.CreateBanner(" b", platform::BannerPosition::BottomCenter);
    sdk.SetBannerBackgroundColor(" b", platform::Color{0, 0, 0, 1});
    h.Step(0.05f);
    sdk.ShowBanner(" b");
    // One payment comes at the show and one at the 10 s refresh. The refresh adds no second loaded
    // event.
    h.Step(10.5f);
    sdk.HideBanner(" b");
    // Long enough for two more refreshes, so an unchanged event list shows that a hidden banner
    // stops paying.
    h.Step(20);
    ASSERT_TRUE(sdk.BannerOf(" b"));
    EXPECT_EQ(sdk.BannerOf(" b")->background, (platform::Color{0, 0, 0, 1}));
    EXPECT_EQ(rec.events, (std::vector<std::string>{"banner loaded", "banner revenue 0.000100",
                                                    "banner revenue 0.000100"}));
}
