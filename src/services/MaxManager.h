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

    // Deployment settings (ads.* in the config), read when used.
    static std::string MaxSdkKey();
    static std::string InterstitialAdUnitId();
    static std::string RewardedAdUnitId();
    // One blank, then the id: this exact text goes to every banner call.
    static std::string BannerAdUnitId();
    static std::string AOAUnitId();

private:
    void OnSdkInitialized(const platform::SdkConfiguration& config);
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeBannerAds();
    void InitializeAppOpenAds();

    void OnInterstitialLoadedEvent(const std::string& adUnitId, const platform::AdInfo& adInfo);
    void OnInterstitialFailedEvent(const std::string& adUnitId,
                                   const platform::AdErrorInfo& errorInfo);
    void OnInterstitialFailedToDisplayEvent(const std::string& adUnitId,
                                            const platform::AdErrorInfo& errorInfo,
                                            const platform::AdInfo& adInfo);
    void OnInterstitialDismissedEvent(const std::string& adUnitId, const platform::AdInfo& adInfo);
    void OnInterstitialClickedEvent(const std::string& adUnitId, const platform::AdInfo& adInfo);
    void OnInterstitialRevenuePaidEvent(const std::string& adUnitId,
                                        const platform::AdInfo& adInfo);
    void OnInterstitialDisplayedEvent(const std::string& adUnitId, const platform::AdInfo& adInfo);

    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const platform::AdInfo& adInfo);
    void OnRewardedAdFailedEvent(const std::string& adUnitId,
                                 const platform::AdErrorInfo& errorInfo);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId,
                                          const platform::AdErrorInfo& errorInfo,
                                          const platform::AdInfo& adInfo);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const platform::AdInfo& adInfo);
    void OnRewardedAdClickedEvent(const std::string& adUnitId, const platform::AdInfo& adInfo);
    void OnRewardedAdDismissedEvent(const std::string& adUnitId, const platform::AdInfo& adInfo);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId,
                                         const platform::AdReward& reward,
                                         const platform::AdInfo& adInfo);
    void OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const platform::AdInfo& adInfo);

    void Banner_OnAdRevenuePaid(const std::string& adUnitId, const platform::AdInfo& adInfo);
    void AppOpen_OnAppOpenDismissedEvent(const std::string& adUnitId,
                                         const platform::AdInfo& adInfo);
    void AppOpen_OnAdRevenuePaidEvent(const std::string& adUnitId, const platform::AdInfo& adInfo);
    void AppOpen_OnAdHiddenEvent(const std::string& adUnitId, const platform::AdInfo& adInfo);
    void OnAdRevenuePaidEvent(const std::string& adUnitId, const platform::AdInfo& adInfo);

    // Wraps a handler so that it does nothing once this manager is gone (the SDK outlives it).
    template <class... A>
    std::function<void(A...)> Bind(void (MaxManager::*handler)(A...));

    // The SDK start is asked for by the game controller's first frame; this manager's own
    // first-frame step must not start it a second time.
    bool sdkStartRequested_ = false;
    std::shared_ptr<bool> alive_;
};
