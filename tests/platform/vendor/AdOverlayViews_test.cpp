/*
 * Drives the ad overlay's views through the ad SDK interface and inspects the objects it puts into
 * the world. The usual order is to start the SDK, load an ad, step time so the load completes,
 * show it and step again before looking. Clicks go in as script events by object name, and effects
 * are read from SDK callbacks, object lookups and the pointer state. Latencies are zero, so the
 * short steps between calls are enough.
 */
#include <gtest/gtest.h>

#include "app/Script.h"
#include "platform/Clock.h"
#include "platform/Input.h"
#include "platform/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/vendor/AdNetworkSdk.h"
#include "platform/vendor/StandInAdNetwork.h"
#include "support/ServiceHost.h"

using platform::AdInfo;
using platform::AdNetworkSdk;
using platform::Json;
using platform::StandInAdNetwork;

namespace {
// Countdowns last one second: long enough to look at the overlay while it counts, short enough to
// step past.
Json Fast() {
    return Json{{"ads",
                 {{"initLatencyMs", 0},
                  {"interstitial", {{"loadLatencyMs", 0}, {"countdownSeconds", 1}}},
                  {"rewarded", {{"loadLatencyMs", 0}, {"countdownSeconds", 1}}},
                  {"banner", {{"loadLatencyMs", 0}}}}}};
}

// The cast to a reference throws if another SDK implementation is active, so a test can't go on
// with the wrong one. The step gives the initialization time to finish before an ad is requested.
StandInAdNetwork& Started(ServiceHost& h) {
    auto& sdk = dynamic_cast<StandInAdNetwork&>(AdNetworkSdk::Get());
    sdk.SetSdkKey("key");
    sdk.InitializeSdk();
    h.Step(0.05f);
    return sdk;
}

void Click(ServiceHost& h, const std::string& name) {
    // As a script line due now: played at the start of the next frame.
    ScriptEvent e;
    e.kind = ScriptEvent::Kind::Click;
    e.text = name;
    e.time = platform::Clock::gameTime;
    h.host().AddScript({e});
    h.host().StepFrames(3);
}

std::string TextOf(platform::World& w, const std::string& name) {
    auto* go = w.Find(name);
    auto* t = go ? go->GetComponent<platform::Text>() : nullptr;
    return t ? t->text : "<none>";
}
}  // namespace

TEST(AdOverlayViews, HouseAdCardWithCountdownThenACloseButtonThatScriptsCanClick) {
    ServiceHost h(Fast());
    auto& sdk = Started(h);
    auto& w = h.host().world();
    int hidden = 0;
    int clicked = 0;
    // The counters are locals captured by reference, and they change when the SDK raises the
    // event.
    sdk.Interstitial.OnAdHiddenEvent += [&](auto&, auto&) { ++hidden; };
    sdk.Interstitial.OnAdClickedEvent += [&](auto&, auto&) { ++clicked; };
    sdk.LoadInterstitial("u");
    h.Step(0.05f);
    sdk.ShowInterstitial("u");
    h.Step(0.1f);
    ASSERT_TRUE(w.Find("AdOverlay"));
    EXPECT_EQ(TextOf(w, "AdFormat"), "Interstitial");
    EXPECT_EQ(TextOf(w, "AdCountdown"), "Close in 1");  // English until the game says more
    EXPECT_FALSE(w.Find("AdCloseButton"));              // not before the countdown ends
    EXPECT_FALSE(w.Find("AdSkipButton"));               // only rewarded ads can be skipped
    // A click on the card is reported as an ad click and leaves the overlay open.
    Click(h, "AdCard");
    EXPECT_EQ(clicked, 1);
    // Together with the time already stepped, this passes the one second countdown, after which
    // the close button exists and the countdown text is empty.
    h.Step(1.0f);
    ASSERT_TRUE(w.Find("AdCloseButton"));
    EXPECT_EQ(TextOf(w, "AdCountdown"), "");
    Click(h, "AdCloseButton");
    EXPECT_EQ(hidden, 1);
    h.host().StepFrames(2);
    EXPECT_FALSE(w.Find("AdOverlay"));
}

TEST(AdOverlayViews, TheOverlayTakesThePointer) {
    ServiceHost h(Fast());
    auto& sdk = Started(h);
    sdk.LoadRewardedAd("r");
    h.Step(0.05f);
    sdk.ShowRewardedAd("r");
    h.Step(0.1f);
    // A press on the dimmed area outside the card reaches nothing under the overlay.
    platform::Input::Queue({platform::Input::Event::Kind::Press, platform::Vec2{20, 20}});
    h.host().StepFrames(1);
    // The press is seen as consumed, and both ways of reading it, the mouse button and the scene
    // press, report nothing.
    EXPECT_TRUE(platform::Input::Consumed());
    EXPECT_FALSE(platform::Input::GetMouseButtonDown(0));
    EXPECT_FALSE(platform::Input::ScenePressed());  // the game's puzzles never see it either
    platform::Input::Queue({platform::Input::Event::Kind::Release, platform::Vec2{20, 20}});
    h.host().StepFrames(1);
    // Skipping a rewarded ad early grants nothing.
    int rewards = 0;
    sdk.Rewarded.OnAdReceivedRewardEvent += [&](auto&, auto&, auto&) { ++rewards; };
    Click(h, "AdSkipButton");
    // Two seconds is longer than the countdown, so a reward that was merely delayed would be
    // counted as well.
    h.Step(2);
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(sdk.Showing());
}

TEST(AdOverlayViews, BannerIsABarAtTheBottom) {
    ServiceHost h(Fast());
    auto& sdk = Started(h);
    auto& w = h.host().world();
    // Asked for before the SDK made it (a scene that starts early): it shows once made.
    sdk.ShowBanner(" b");
    h.host().StepFrames(1);
    // Asking to show a banner that hasn't been created makes no bar.
    EXPECT_FALSE(w.Find("AdBannerBar"));
    sdk.CreateBanner(" b", platform::BannerPosition::BottomCenter);
    sdk.SetBannerBackgroundColor(" b", platform::Color{0, 0, 0, 1});
    h.Step(0.05f);
    sdk.ShowBanner(" b");
    h.host().StepFrames(1);
    auto* bar = w.Find("AdBannerBar");
    ASSERT_TRUE(bar);
    auto* rt = bar->GetComponent<platform::RectTransform>();
    ASSERT_TRUE(rt);
    // Canvas y grows upwards, so 0 is the bottom edge.
    EXPECT_FLOAT_EQ(rt->CanvasRect().y, 0);
    sdk.HideBanner(" b");
    h.host().StepFrames(1);
    EXPECT_FALSE(w.Find("AdBannerBar"));
}
