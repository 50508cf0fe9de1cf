#pragma once
// An ad SDK for tests: a load fills at once unless told otherwise, a show closes at once, and
// every show is recorded.
#include <memory>
#include <string>
#include <vector>

#include "platform/vendor/AdNetworkSdk.h"

class RecordingAds : public platform::AdNetworkSdk {
public:
    std::vector<std::string> shows;  // "interstitial", "rewarded", "appopen", "banner"
    // Whether loads fill; an ad that did not fill is not ready.
    bool interstitialFill = true;
    bool rewardedFill = true;
    bool appOpenFill = true;
    bool grantReward = true;

    // Installs a fresh recorder as the process's ad SDK; the host's reset puts it back.
    static std::shared_ptr<RecordingAds> Install() {
        auto ads = std::make_shared<RecordingAds>();
        platform::AdNetworkSdk::Set(ads);
        return ads;
    }
    int Count(const std::string& what) const {
        int n = 0;
        for (const auto& s : shows) {
            n += s == what;
        }
        return n;
    }

    void SetSdkKey(const std::string&) override {}
    void InitializeSdk() override {
        initialized_ = true;
        OnSdkInitializedEvent.Invoke(platform::SdkConfiguration{true, "US"});
    }
    bool IsInitialized() const override { return initialized_; }

    void LoadInterstitial(const std::string&) override { interLoaded_ = interstitialFill; }
    bool IsInterstitialReady(const std::string&) override { return interLoaded_; }
    void ShowInterstitial(const std::string& id) override {
        interLoaded_ = false;
        Show("interstitial", Interstitial, id);
    }

    void LoadRewardedAd(const std::string&) override { rewardLoaded_ = rewardedFill; }
    bool IsRewardedAdReady(const std::string&) override { return rewardLoaded_; }
    void ShowRewardedAd(const std::string& id) override {
        rewardLoaded_ = false;
        Show("rewarded", Rewarded, id);
    }

    void LoadAppOpenAd(const std::string&) override { openLoaded_ = appOpenFill; }
    bool IsAppOpenAdReady(const std::string&) override { return openLoaded_; }
    void ShowAppOpenAd(const std::string& id) override {
        openLoaded_ = false;
        Show("appopen", AppOpen, id);
    }

    void CreateBanner(const std::string&, platform::BannerPosition) override {}
    void SetBannerBackgroundColor(const std::string&, platform::Color) override {}
    void ShowBanner(const std::string&) override { shows.push_back("banner"); }
    void HideBanner(const std::string&) override {}

private:
    void Show(const std::string& what, platform::AdEvents& events, const std::string& id) {
        shows.push_back(what);
        platform::AdInfo info{id, what, "test", "", "", "", 0.001, "exact"};
        events.OnAdDisplayedEvent.Invoke(id, info);
        if (what == "rewarded" && grantReward) {
            events.OnAdReceivedRewardEvent.Invoke(id, platform::AdReward{"coin", 1}, info);
        }
        events.OnAdHiddenEvent.Invoke(id, info);
    }
    bool initialized_ = false;
    bool interLoaded_ = false;
    bool rewardLoaded_ = false;
    bool openLoaded_ = false;
};
