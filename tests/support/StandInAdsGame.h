#pragma once
// Scene tests of the game with the local ad SDK (not the recording one): fast loads, one-second
// countdowns.
#include <string>

#include "platform/Config.h"
#include "platform/vendor/AdNetworkSdk.h"
#include "platform/vendor/StandInAdNetwork.h"
#include "support/GameTestHost.h"

class StandInAdsGame : public GameTest {
protected:
    void BootWithStandInAds(int counter) {
        BootAt(counter, 30, {});
        // BootAt installed the recording SDK before the scene; swap in the stand-in before the
        // first frame, when the ad manager starts it.
        platform::Json root = platform::Config::Root();
        root.merge_patch(
            platform::Json{{"ads",
                            {{"initLatencyMs", 0},
                             {"interstitial", {{"loadLatencyMs", 0}, {"countdownSeconds", 1}}},
                             {"rewarded", {{"loadLatencyMs", 0}, {"countdownSeconds", 1}}},
                             {"appOpen", {{"loadLatencyMs", 0}, {"fillRate", 0}}},
                             {"banner", {{"loadLatencyMs", 0}}}}},
                           {"remoteConfig", {{"dependencyLatencyMs", 0}, {"fetchLatencyMs", 0}}}});
        platform::Config::Set(root, platform::Config::Source());
        platform::AdNetworkSdk::Set(nullptr);
        ads = nullptr;
    }

    platform::StandInAdNetwork& standIn() {
        return dynamic_cast<platform::StandInAdNetwork&>(platform::AdNetworkSdk::Get());
    }
};
