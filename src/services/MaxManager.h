#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/PersistentSingleton.h"
#include "platform/Reflect.h"

namespace platform {
struct AdInfo;
struct AdErrorInfo;
struct AdReward;
struct SdkConfiguration;
}  // namespace platform

// The ad manager: starts the ad SDK, keeps one ad of each full-screen format loaded, retries
// failed loads with a growing delay, and runs the callers' callbacks at fixed points.
class MaxManager : public PersistentSingleton<MaxManager> {
public:
    bool isBannerShowing = false;
    int32_t interstitialRetryAttempt = 0;
    int32_t rewardedRetryAttempt = 0;
    std::function<void()> OnRewardAds_Finish;
    std::function<void()> OnRewardAds_Fail;
    std::function<void()> OnInter_Finish;
    bool recieveReward = false;
    bool showingVideoAds = false;
    bool isStartWaitting_Inter = false;
    bool isStartWaitting_Reward = false;
    std::function<void()> _onAppOpenClosed;

    void OnStart() override;
    void ShowBanner();
    void HideBanner();
    void ShowInterstitial(const std::string& placement, std::function<void()> OnFinish);
    bool ShowRewardedAd(const std::string& placement, std::function<void()> OnFinish,
                        std::function<void()> OnFail);
    void ShowAppOpen(std::function<void()> onClosed);
    void LoadInterstitial();
    void LoadRewardedAd();
    void LoadAppOpenAd();
    bool IsLoadInterstitial();
    bool isRewardedVideoAvailable();
    bool IsOpenAdsAvailable();

    void OnCreate() override;
    void OnDestroy() override;
    void OnPause(bool paused) override;
    void DumpState(platform::Json& out) const override;
};
