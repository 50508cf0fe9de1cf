/*
 * Runs the interstitial, rewarded, banner and app-open ads of the ad SDK. OnCreate claims the
 * singleton, OnStart starts the SDK, and OnSdkInitialized then subscribes the handlers of each
 * format. For interstitial and rewarded ads a show call stores the caller's callbacks in members;
 * the SDK's hidden or display-failed event later runs the fitting one and requests the next ad.
 * Their failed loads are retried after a growing delay, and paid impressions go to both
 * AdjustManager and analytics.
 */
#include "services/MaxManager.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "core/RemoteConfig.h"
#include "platform/Config.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/vendor/AdNetworkSdk.h"
#include "platform/vendor/AnalyticsSdk.h"
#include "services/AdjustManager.h"
#include "services/FirebaseManager.h"
#include "services/SaveLevel.h"
#include "telemetry/OstrelSdk.h"

using Ostrel::GameLoggerAdsState;
using Ostrel::GameLoggerAdsType;
using Ostrel::OstrelSdk;
using platform::AdErrorInfo;
using platform::AdInfo;
using platform::AdNetworkSdk;
using platform::AdReward;

namespace {
AdNetworkSdk& Sdk() {
    return AdNetworkSdk::Get();
}

// Puts "ads." before the key, so sdkKey is read from ads.sdkKey; the fallback is an empty string.
std::string AdsSetting(const char* key) {
    return platform::Config::GetString(std::string("ads.") + key, "");
}

// 2, 4, 8, 16, 32 seconds for the first five failures in a row, then 64.
float RetryDelay(int32_t attempt) {
    // The exponent is capped at 6, so attempt 3 waits 8 seconds and attempt 10 waits 64. Callers
    // raise their counter before asking, which makes the shortest wait 2 seconds and not 1.
    return static_cast<float>(std::pow(2.0, std::min(6, attempt)));
}
}  // namespace

std::string MaxManager::MaxSdkKey() {
    return AdsSetting("sdkKey");
}
std::string MaxManager::InterstitialAdUnitId() {
    return AdsSetting("interstitialAdUnitId");
}
std::string MaxManager::RewardedAdUnitId() {
    return AdsSetting("rewardedAdUnitId");
}
std::string MaxManager::BannerAdUnitId() {
    return AdsSetting("bannerAdUnitId");
}
std::string MaxManager::AOAUnitId() {
    return AdsSetting("appOpenAdUnitId");
}

// Wraps a handler for the SDK, which can keep it longer than this object lives. The wrapper holds
// only a weak reference to alive_; once OnDestroy has reset alive_, the wrapper returns without
// touching this. A handler bound while alive_ is still null would never run, so binding has to
// come after OnCreate.
template <class... A>
std::function<void(A...)> MaxManager::Bind(void (MaxManager::*handler)(A...)) {
    std::weak_ptr<bool> alive = alive_;
    return [this, alive, handler](A... args) {
        if (!alive.expired()) {
            (this->*handler)(args...);
        }
    };
}

void MaxManager::OnCreate() {
    // An instance for which RegisterSingleton returns false keeps alive_ null, and OnStart and
    // OnPause take that as the sign to do nothing.
    if (RegisterSingleton()) {
        alive_ = std::make_shared<bool>(true);
    }
}

void MaxManager::OnDestroy() {
    alive_.reset();
}

void MaxManager::OnStart() {
    if (sdkStartRequested_ || !alive_) {
        return;
    }
    // Set before the SDK is called, so a second OnStart neither subscribes nor initialises again.
    sdkStartRequested_ = true;
    // Subscribed before InitializeSdk, so the event is heard even if the SDK answers from inside
    // that call.
    Sdk().OnSdkInitializedEvent += Bind(&MaxManager::OnSdkInitialized);
    Sdk().SetSdkKey(MaxSdkKey());
    Sdk().InitializeSdk();
}

void MaxManager::OnSdkInitialized(const platform::SdkConfiguration&) {
    platform::Log::Info("MAX SDK Initialized");
    // Each of these steps adds its handlers with +=, so it must run once per object: a second run
    // would make each handler fire twice and count revenue double.
    InitializeInterstitialAds();
    InitializeRewardedAds();
    InitializeBannerAds();
    InitializeAppOpenAds();
}

// ---- Interstitial ----

void MaxManager::InitializeInterstitialAds() {
    auto& e = Sdk().Interstitial;
    e.OnAdLoadedEvent += Bind(&MaxManager::OnInterstitialLoadedEvent);
    e.OnAdLoadFailedEvent += Bind(&MaxManager::OnInterstitialFailedEvent);
    e.OnAdDisplayFailedEvent += Bind(&MaxManager::OnInterstitialFailedToDisplayEvent);
    e.OnAdHiddenEvent += Bind(&MaxManager::OnInterstitialDismissedEvent);
    e.OnAdClickedEvent += Bind(&MaxManager::OnInterstitialClickedEvent);
    e.OnAdRevenuePaidEvent += Bind(&MaxManager::OnInterstitialRevenuePaidEvent);
    e.OnAdDisplayedEvent += Bind(&MaxManager::OnInterstitialDisplayedEvent);
    e.OnAdRevenuePaidEvent += Bind(&MaxManager::OnAdRevenuePaidEvent);
    LoadInterstitial();
}

void MaxManager::LoadInterstitial() {
    // Offline, nothing is asked and no retry is planned: the next show attempt or close asks.
    if (platform::Device::InternetReachability() == platform::Device::Reachability::NotReachable) {
        return;
    }
    Sdk().LoadInterstitial(InterstitialAdUnitId());
}

bool MaxManager::IsLoadInterstitial() {
    return Sdk().IsInterstitialReady(InterstitialAdUnitId());
}

void MaxManager::OnInterstitialLoadedEvent(const std::string&, const AdInfo&) {
    // A successful load ends the row of failures, so the next failure waits 2 seconds again.
    interstitialRetryAttempt = 0;
    platform::Log::Info("Interstitial loaded");
}

void MaxManager::OnInterstitialFailedEvent(const std::string&, const AdErrorInfo& errorInfo) {
    interstitialRetryAttempt++;
    // The delayed call goes through the connection test in LoadInterstitial again. If the device
    // is offline by then, the chain of retries ends there.
    CallLater([this] { LoadInterstitial(); }, RetryDelay(interstitialRetryAttempt));
    platform::Log::Info("Interstitial failed to load with error code: " + errorInfo.ToString());
}

// A display failure ends the same way as a close: the next ad is requested and OnInter_Finish
// runs, so the caller's flow goes on although no ad was seen.
void MaxManager::OnInterstitialFailedToDisplayEvent(const std::string&,
                                                    const AdErrorInfo& errorInfo, const AdInfo&) {
    isStartWaitting_Inter = false;
    LoadInterstitial();
    if (OnInter_Finish) {
        OnInter_Finish();
    }
    platform::Log::Info("Interstitial failed to display with error code: " + errorInfo.ToString());
}

void MaxManager::OnInterstitialDismissedEvent(const std::string&, const AdInfo&) {
    isStartWaitting_Inter = false;
    LoadInterstitial();
    if (OnInter_Finish) {
        OnInter_Finish();
    }
    platform::Log::Info("Interstitial dismissed");
}

void MaxManager::OnInterstitialClickedEvent(const std::string&, const AdInfo&) {
    interstitialRetryAttempt = 0;
}

void MaxManager::OnInterstitialRevenuePaidEvent(const std::string&, const AdInfo& adInfo) {
    platform::Log::Info("Interstitial revenue paid");
    // Covers the attribution side only; the analytics event comes from OnAdRevenuePaidEvent, which
    // is bound to the same SDK event.
    AdjustManager::TrackRevenue(adInfo);
}

void MaxManager::OnInterstitialDisplayedEvent(const std::string&, const AdInfo&) {
    platform::Log::Info("Interstitial Displayed");
    FirebaseManager::Log("ad_show_interstitial");
}

// Shows an interstitial if one is loaded. After a successful show OnFinish runs later, from the
// hidden or display-failed event. When no ad is ready or the SDK throws, it runs before this
// method returns, so a caller must be prepared for both.
void MaxManager::ShowInterstitial(const std::string& placement, std::function<void()> OnFinish) {
    isStartWaitting_Inter = true;
    // No build skips the ad on purpose: the desktop and the tests ask the local stand-in SDK
    // as a phone asks the real one.
    bool finishNow = false;
    try {
        // Stored before the SDK is asked, because an event raised from inside ShowInterstitial
        // would already need it.
        OnInter_Finish = std::move(OnFinish);
        if (Sdk().IsInterstitialReady(InterstitialAdUnitId())) {
            Sdk().ShowInterstitial(InterstitialAdUnitId());
            OstrelSdk::LogAds(GameLoggerAdsType::INTERSTITIAL, 0, SaveLevel(),
                              GameLoggerAdsState::SHOW, placement);
        } else {
            // The ad log lines stay in Vietnamese word for word, as log searches know them.
            // This one reads "Error: the interstitial has not loaded yet"; "Lỗi Inter: " below
            // is "Interstitial error: ".
            platform::Log::Error("Lỗi chưa load đc Inter");
            isStartWaitting_Inter = false;
            // Requests an ad so that a later attempt can find one; this also gets loading going
            // again after it stopped offline.
            LoadInterstitial();
            finishNow = true;
        }
    } catch (const std::exception& e) {
        platform::Log::Error(std::string("Lỗi Inter: ") + e.what());
        isStartWaitting_Inter = false;
        finishNow = true;
    }
    // Outside the guarded block, so a callback that fails is never run a second time.
    if (finishNow && OnInter_Finish) {
        OnInter_Finish();
    }
}

// ---- Rewarded ----

void MaxManager::InitializeRewardedAds() {
    auto& e = Sdk().Rewarded;
    e.OnAdLoadedEvent += Bind(&MaxManager::OnRewardedAdLoadedEvent);
    e.OnAdLoadFailedEvent += Bind(&MaxManager::OnRewardedAdFailedEvent);
    e.OnAdDisplayFailedEvent += Bind(&MaxManager::OnRewardedAdFailedToDisplayEvent);
    e.OnAdDisplayedEvent += Bind(&MaxManager::OnRewardedAdDisplayedEvent);
    e.OnAdClickedEvent += Bind(&MaxManager::OnRewardedAdClickedEvent);
    e.OnAdHiddenEvent += Bind(&MaxManager::OnRewardedAdDismissedEvent);
    e.OnAdReceivedRewardEvent += Bind(&MaxManager::OnRewardedAdReceivedRewardEvent);
    e.OnAdRevenuePaidEvent += Bind(&MaxManager::OnRewardedAdRevenuePaidEvent);
    e.OnAdRevenuePaidEvent += Bind(&MaxManager::OnAdRevenuePaidEvent);
    LoadRewardedAd();
}

void MaxManager::LoadRewardedAd() {
    // There is no connection test here, unlike for the interstitial: the request is made offline
    // too, and the load-failed event plans the retry.
    Sdk().LoadRewardedAd(RewardedAdUnitId());
}

bool MaxManager::isRewardedVideoAvailable() {
    return Sdk().IsRewardedAdReady(RewardedAdUnitId());
}

void MaxManager::OnRewardedAdLoadedEvent(const std::string&, const AdInfo&) {
    rewardedRetryAttempt = 0;
    platform::Log::Info("Rewarded ad loaded");
}

void MaxManager::OnRewardedAdFailedEvent(const std::string&, const AdErrorInfo& errorInfo) {
    // Counted apart from the interstitial failures, so trouble with one format does not lengthen
    // the waits of the other.
    rewardedRetryAttempt++;
    CallLater([this] { LoadRewardedAd(); }, RetryDelay(rewardedRetryAttempt));
    platform::Log::Info("Rewarded ad failed to load with error code: " + errorInfo.ToString());
}

void MaxManager::OnRewardedAdFailedToDisplayEvent(const std::string&, const AdErrorInfo& errorInfo,
                                                  const AdInfo&) {
    isStartWaitting_Reward = false;
    LoadRewardedAd();
    auto fail = std::move(OnRewardAds_Fail);
    // A moved-from std::function is left in an unspecified state, so the member is set to null
    // explicitly; the tests before each call rely on that.
    OnRewardAds_Fail = nullptr;
    if (fail) {
        fail();
    }
    showingVideoAds = false;
    platform::Log::Info("Rewarded ad failed to display with error code: " + errorInfo.ToString());
}

void MaxManager::OnRewardedAdDisplayedEvent(const std::string&, const AdInfo&) {
    // Cleared again when the ad appears, so only a reward reported from here on counts for it.
    recieveReward = false;
    platform::Log::Info("Rewarded ad displayed");
}

void MaxManager::OnRewardedAdClickedEvent(const std::string&, const AdInfo&) {
    platform::Log::Info("Rewarded ad clicked");
}

void MaxManager::OnRewardedAdDismissedEvent(const std::string&, const AdInfo&) {
    isStartWaitting_Reward = false;
    LoadRewardedAd();
    // The decision is taken here: a reward reported after the close counts as none. Each
    // callback is dropped before it runs, so one that asks for a new ad keeps its own.
    if (recieveReward) {
        recieveReward = false;
        // Lowered before the callback runs. If finish asks for another ad, ShowRewardedAd raises
        // the flag again and nothing below takes it back down.
        showingVideoAds = false;
        auto finish = std::move(OnRewardAds_Finish);
        OnRewardAds_Finish = nullptr;
        if (finish) {
            finish();
        }
    } else {
        showingVideoAds = false;
        auto fail = std::move(OnRewardAds_Fail);
        OnRewardAds_Fail = nullptr;
        if (fail) {
            fail();
        }
    }
    platform::Log::Info("Rewarded ad dismissed");
}

void MaxManager::OnRewardedAdReceivedRewardEvent(const std::string&, const AdReward&,
                                                 const AdInfo&) {
    // Only notes the reward. OnRewardAds_Finish waits for the dismissal, so the game does not act
    // on it while the ad is still open.
    recieveReward = true;
    OstrelSdk::LogAds(GameLoggerAdsType::REWARDED, 0, SaveLevel() + 1, GameLoggerAdsState::COMPLETE,
                      " Reward Hint");
    platform::Log::Info("Rewarded ad received reward");
}

void MaxManager::OnRewardedAdRevenuePaidEvent(const std::string&, const AdInfo& adInfo) {
    AdjustManager::TrackRevenue(adInfo);
}

// Returns true when the SDK was asked to show the ad; the outcome then comes by callback, OnFinish
// if a reward was reported before the close and OnFail if not. On false, OnFail has already run
// inside this call, if one was given.
bool MaxManager::ShowRewardedAd(const std::string& placement, std::function<void()> OnFinish,
                                std::function<void()> OnFail) {
    isStartWaitting_Reward = true;
    // No build grants the reward without an ad: the desktop and the tests ask the local
    // stand-in SDK as a phone asks the real one.
    bool failNow = false;
    try {
        OnRewardAds_Finish = std::move(OnFinish);
        OnRewardAds_Fail = std::move(OnFail);
        // Cleared before the ad is requested, so a reward left over from an earlier ad cannot pay
        // for this one.
        recieveReward = false;
        showingVideoAds = true;
        if (!Sdk().IsRewardedAdReady(RewardedAdUnitId())) {
            // Vietnamese word for word, as the interstitial's: "Error: the video ad has not
            // loaded yet", on the ordinary log, not the error log. "Lỗi VideoAds: " below is
            // "Video ad error: ".
            platform::Log::Info("Lỗi chưa load đc Video Ads");
            // No ad opens on this path, so no hidden event will come to lower the two flags; they
            // are taken back here.
            isStartWaitting_Reward = false;
            showingVideoAds = false;
            LoadRewardedAd();
            failNow = true;
        } else {
            OstrelSdk::LogAds(GameLoggerAdsType::REWARDED, 0, SaveLevel() + 1,
                              GameLoggerAdsState::SHOW, placement);
            Sdk().ShowRewardedAd(RewardedAdUnitId());
            // Both waiting flags stay up on this path until the hidden or display-failed event
            // lowers them.
            return true;
        }
    } catch (const std::exception& e) {
        platform::Log::Error(std::string("Lỗi VideoAds: ") + e.what());
        isStartWaitting_Reward = false;
        showingVideoAds = false;
        failNow = true;
    }
    // Runs outside the try block, so an exception from OnFail goes up to the caller; it is not
    // logged as an ad error and does not lead to a second call.
    if (failNow && OnRewardAds_Fail) {
        OnRewardAds_Fail();
    }
    return false;
}

// ---- Banner ----

void MaxManager::InitializeBannerAds() {
    // Only prepares the banner. isBannerShowing stays as it is until ShowBanner is called.
    Sdk().CreateBanner(BannerAdUnitId(), platform::BannerPosition::BottomCenter);
    Sdk().SetBannerBackgroundColor(BannerAdUnitId(), platform::Color{0, 0, 0, 1});
    Sdk().Banner.OnAdRevenuePaidEvent += Bind(&MaxManager::Banner_OnAdRevenuePaid);
    Sdk().Banner.OnAdRevenuePaidEvent += Bind(&MaxManager::OnAdRevenuePaidEvent);
}

void MaxManager::ShowBanner() {
    Sdk().ShowBanner(BannerAdUnitId());
    // Records the last request and not what is on screen: a banner that has no ad to show yet
    // counts as showing too.
    isBannerShowing = true;
}

void MaxManager::HideBanner() {
    Sdk().HideBanner(BannerAdUnitId());
    isBannerShowing = false;
}

void MaxManager::Banner_OnAdRevenuePaid(const std::string&, const AdInfo& adInfo) {
    platform::Log::Info("MAX: Banner ad revenue paid");
    AdjustManager::TrackRevenue(adInfo);
}

// ---- App-open ----

void MaxManager::InitializeAppOpenAds() {
    auto& e = Sdk().AppOpen;
    e.OnAdHiddenEvent += Bind(&MaxManager::AppOpen_OnAppOpenDismissedEvent);
    e.OnAdRevenuePaidEvent += Bind(&MaxManager::AppOpen_OnAdRevenuePaidEvent);
    // The second listener on the hidden event: the first requests the next ad, this one runs the
    // callback given to ShowAppOpen.
    e.OnAdHiddenEvent += Bind(&MaxManager::AppOpen_OnAdHiddenEvent);
    e.OnAdRevenuePaidEvent += Bind(&MaxManager::OnAdRevenuePaidEvent);
    // This class has not requested an app-open ad before this point, so unless the SDK already
    // holds one, the call ends in LoadAppOpenAd and serves as the first load.
    ShowAppOpen(nullptr);
}

void MaxManager::LoadAppOpenAd() {
    Sdk().LoadAppOpenAd(AOAUnitId());
}

bool MaxManager::IsOpenAdsAvailable() {
    return Sdk().IsAppOpenAdReady(AOAUnitId());
}

// With an ad ready, onClosed is kept for the hidden event. With none ready, one is requested for
// the next time and onClosed runs at once, so the caller is not held up by the load.
void MaxManager::ShowAppOpen(std::function<void()> onClosed) {
    _onAppOpenClosed = onClosed;
    if (Sdk().IsAppOpenAdReady(AOAUnitId())) {
        try {
            Sdk().ShowAppOpenAd(AOAUnitId());
        } catch (const std::exception& e) {
            platform::Log::Error(std::string("App open ad: ") + e.what());
        }
        return;
    }
    LoadAppOpenAd();
    if (onClosed) {
        onClosed();
    }
}

void MaxManager::AppOpen_OnAppOpenDismissedEvent(const std::string&, const AdInfo&) {
    LoadAppOpenAd();
}

void MaxManager::AppOpen_OnAdRevenuePaidEvent(const std::string&, const AdInfo& adInfo) {
    platform::Log::Info("MAX: App Open ad revenue paid");
    AdjustManager::TrackRevenue(adInfo);
}

void MaxManager::AppOpen_OnAdHiddenEvent(const std::string&, const AdInfo&) {
    // The test is needed because both calls in this class pass nullptr.
    if (_onAppOpenClosed) {
        _onAppOpenClosed();
    }
}

void MaxManager::OnPause(bool paused) {
    // Goes on only when the game comes back from a pause. A null alive_ marks an instance that did
    // not become the singleton or is already destroyed.
    if (paused || !alive_) {
        return;
    }
    // The save and the remote settings may not be there yet when the game resumes; if either is
    // absent, no ad is asked for.
    auto level = SaveLevelIfLoaded();
    if (level && RemoteConfig::CONFIG && *level < RemoteConfig::CONFIG->levelShowAOA) {
        ShowAppOpen(nullptr);
    }
}

// ---- Every paid impression ----

void MaxManager::OnAdRevenuePaidEvent(const std::string&, const AdInfo& adInfo) {
    // Sent straight to analytics: no analytics switch, no initialised test.
    platform::AnalyticsSdk::Get().LogEvent("ad_impression",
                                           {
                                               {"ad_platform", "AppLovin"},
                                               {"ad_source", adInfo.networkName},
                                               {"ad_unit_name", adInfo.adUnitIdentifier},
                                               {"ad_format", adInfo.placement},
                                               {"value", adInfo.revenue},
                                               {"currency", "USD"},
                                           });
}

// Writes flags and counters under the exact spelling of their members, such as recieveReward;
// whoever looks them up by key needs the same strings. The stored callbacks are left out.
void MaxManager::DumpState(platform::Json& out) const {
    out["isBannerShowing"] = isBannerShowing;
    out["interstitialRetryAttempt"] = interstitialRetryAttempt;
    out["rewardedRetryAttempt"] = rewardedRetryAttempt;
    out["recieveReward"] = recieveReward;
    out["showingVideoAds"] = showingVideoAds;
    out["isStartWaitting_Inter"] = isStartWaitting_Inter;
    out["isStartWaitting_Reward"] = isStartWaitting_Reward;
}
