#pragma once
#include <memory>
#include <string>

#include "platform/Math.h"
#include "platform/vendor/SdkEvent.h"

namespace platform {

// What the ad SDK tells about one ad (and, for revenue paid, one impression).
struct AdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;  // "INTER", "REWARDED", "BANNER", "APPOPEN"
    std::string networkName;
    std::string networkPlacement;
    std::string placement;
    std::string creativeIdentifier;
    double revenue = 0;  // US dollars
    std::string revenuePrecision;
};

struct AdErrorInfo {
    int code = 0;
    std::string message;
    std::string ToString() const;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

struct SdkConfiguration {
    bool isSuccessfullyInitialized = false;
    std::string countryCode;
};

enum class BannerPosition {
    TopLeft,
    TopCenter,
    TopRight,
    Centered,
    CenterLeft,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
};

// The events of one ad format; every one is delivered on the main thread.
struct AdEvents {
    SdkEvent<const std::string&, const AdInfo&> OnAdLoadedEvent;
    SdkEvent<const std::string&, const AdErrorInfo&> OnAdLoadFailedEvent;
    SdkEvent<const std::string&, const AdInfo&> OnAdDisplayedEvent;
    SdkEvent<const std::string&, const AdErrorInfo&, const AdInfo&> OnAdDisplayFailedEvent;
    SdkEvent<const std::string&, const AdInfo&> OnAdClickedEvent;
    SdkEvent<const std::string&, const AdInfo&> OnAdHiddenEvent;
    SdkEvent<const std::string&, const AdInfo&> OnAdRevenuePaidEvent;
    SdkEvent<const std::string&, const AdReward&, const AdInfo&> OnAdReceivedRewardEvent;
};

// The ad mediation SDK. Main thread only; calls take the ad unit id first.
class AdNetworkSdk {
public:
    virtual ~AdNetworkSdk() = default;

    SdkEvent<const SdkConfiguration&> OnSdkInitializedEvent;
    AdEvents Interstitial;
    AdEvents Rewarded;
    AdEvents Banner;
    AdEvents AppOpen;

    virtual void SetSdkKey(const std::string& sdkKey) = 0;
    // The initialised event follows after a short delay.
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;

    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) = 0;
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;

    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;

    virtual void LoadAppOpenAd(const std::string& adUnitId) = 0;
    virtual bool IsAppOpenAdReady(const std::string& adUnitId) = 0;
    virtual void ShowAppOpenAd(const std::string& adUnitId) = 0;

    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, Color color) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;

    static AdNetworkSdk& Get();
    static std::shared_ptr<AdNetworkSdk> Shared();
    static void Set(std::shared_ptr<AdNetworkSdk> sdk);
    static void Reset();
};

}  // namespace platform
