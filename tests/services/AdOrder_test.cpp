#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/RemoteConfig.h"
#include "platform/World.h"
#include "services/MaxManager.h"
#include "support/RecordingAds.h"
#include "support/ServiceHost.h"
#include "telemetry/ILogger.h"
#include "telemetry/OstrelLogger.h"

namespace {
// One ordered trace of the ad SDK's calls, the ad reports and the callers' callbacks.
using Trace = std::vector<std::string>;

class TracingAds : public RecordingAds {
public:
    explicit TracingAds(Trace& t) : trace(t) {}
    void ShowInterstitial(const std::string& id) override {
        trace.push_back("sdk show interstitial");
        RecordingAds::ShowInterstitial(id);
    }
    void ShowRewardedAd(const std::string& id) override {
        trace.push_back("sdk show rewarded");
        if (staleReward) {
            // A late reward of the ad before, arriving ahead of this one's display.
            Rewarded.OnAdReceivedRewardEvent.Invoke(id, platform::AdReward{"coin", 1},
                                                    platform::AdInfo{});
        }
        RecordingAds::ShowRewardedAd(id);
    }
    void LoadAppOpenAd(const std::string& id) override {
        trace.push_back("sdk load appopen");
        RecordingAds::LoadAppOpenAd(id);
    }
    Trace& trace;
    bool staleReward = false;
};

// Writes each "log_ads" report as "TYPE STATE level N where 'W'".
class AdReportProbe : public ILogger {
public:
    explicit AdReportProbe(Trace& t) : trace(t) {}
    void Log(const std::string& name, const OptionalParams& p) override {
        if (name != "log_ads" || !p) {
            return;
        }
        auto value = [&](const std::string& key) {
            for (size_t i = 0; i + 1 < p->size(); i += 2) {
                if ((*p)[i].Text() == key) {
                    return (*p)[i + 1].Text();
                }
            }
            return std::string("<none>");
        };
        trace.push_back(value("type") + " " + value("state") + " level " + value("level") +
                        " where '" + value("where") + "'");
    }
    void LogAdRevenue(const std::string&, double, const std::string&,
                      const OptionalParams&) override {}
    void LogIAP(const std::string&, double, const std::string&, const std::optional<std::string>&,
                const OptionalParams&) override {}
    Trace& trace;
};

// The ad manager with a save at level 7 and a telemetry object that records the ad reports.
struct AdsFixture {
    AdsFixture() {
        platform::AdNetworkSdk::Set(ads);
        RemoteConfig::Init();
        auto& world = h.host().world();
        auto* data = world.CreateObject("Data")->AddComponent<DataManager>();
        data->LoadData();
        data->gameSave->level = 7;
        world.CreateObject("Telemetry")->AddComponent<OstrelLogger>()->AddLogger(&probe);
        max = world.CreateObject("MaxManager")->AddComponent<MaxManager>();
        h.Step(0.1f);
        trace.clear();
    }
    // Outlive the host, which still holds the probe while it shuts down.
    Trace trace;
    AdReportProbe probe{trace};
    ServiceHost h;
    std::shared_ptr<TracingAds> ads = std::make_shared<TracingAds>(trace);
    MaxManager* max = nullptr;
    std::function<void()> Note(const std::string& what) {
        return [this, what] { trace.push_back(what); };
    }
};
}  // namespace

// The interstitial is reported once the SDK was asked to show it, at the save's level; the
// rewarded ad is reported before it is shown, and both its reports name the level being played.
TEST(AdOrder, ReportsComeInTheirOrderWithTheirLevelsAndPlacements) {
    AdsFixture f;
    f.max->ShowInterstitial("inter_endgame", nullptr);
    EXPECT_EQ(f.trace,
              (Trace{"sdk show interstitial", "INTERSTITIAL SHOW level 7 where 'inter_endgame'"}));

    f.trace.clear();
    ASSERT_TRUE(f.max->ShowRewardedAd("Reward Hint", nullptr, nullptr));
    EXPECT_EQ(f.trace, (Trace{"REWARDED SHOW level 8 where 'Reward Hint'", "sdk show rewarded",
                              "REWARDED COMPLETE level 8 where ' Reward Hint'"}));
}

// A close asks for the next app-open ad first, so the callback finds the request made.
TEST(AdOrder, AppOpenCloseRequestsTheNextAdBeforeTheCallback) {
    AdsFixture f;
    ASSERT_TRUE(f.max->IsOpenAdsAvailable());  // requested when the SDK started
    f.max->ShowAppOpen(f.Note("closed"));
    EXPECT_EQ(f.trace, (Trace{"sdk load appopen", "closed"}));
}

// The finish callback runs once: a second close reported for the same ad, even with its
// reward, finds it dropped.
TEST(AdOrder, RewardedFinishRunsOnceForOneAd) {
    AdsFixture f;
    ASSERT_TRUE(f.max->ShowRewardedAd("Reward Hint", f.Note("finish"), f.Note("fail")));
    ASSERT_EQ(f.trace.back(), "finish");
    f.trace.clear();
    const auto& id = MaxManager::RewardedAdUnitId();
    f.ads->Rewarded.OnAdReceivedRewardEvent.Invoke(id, platform::AdReward{"coin", 1},
                                                   platform::AdInfo{});
    f.ads->Rewarded.OnAdHiddenEvent.Invoke(id, platform::AdInfo{});
    EXPECT_EQ(f.trace, (Trace{"REWARDED COMPLETE level 8 where ' Reward Hint'"}));
}

// A reward reported before the ad is displayed belongs to no ad of this request: closed
// without its own reward, the request fails.
TEST(AdOrder, ARewardBeforeTheDisplayDoesNotCount) {
    AdsFixture f;
    f.ads->staleReward = true;
    f.ads->grantReward = false;
    EXPECT_TRUE(f.max->ShowRewardedAd("Reward Hint", f.Note("finish"), f.Note("fail")));
    EXPECT_EQ(f.trace, (Trace{"REWARDED SHOW level 8 where 'Reward Hint'", "sdk show rewarded",
                              "REWARDED COMPLETE level 8 where ' Reward Hint'", "fail"}));
    EXPECT_FALSE(f.max->recieveReward);
}
