#include "services/MaxManager.h"

void MaxManager::OnStart() {}
void MaxManager::ShowBanner() {}
void MaxManager::HideBanner() {}
void MaxManager::ShowInterstitial(const std::string&, std::function<void()> OnFinish) {
    if (OnFinish) {
        OnFinish();
    }
}
bool MaxManager::ShowRewardedAd(const std::string&, std::function<void()>,
                                std::function<void()> OnFail) {
    if (OnFail) {
        OnFail();
    }
    return false;
}
void MaxManager::ShowAppOpen(std::function<void()> onClosed) {
    if (onClosed) {
        onClosed();
    }
}
void MaxManager::LoadInterstitial() {}
void MaxManager::LoadRewardedAd() {}
void MaxManager::LoadAppOpenAd() {}
bool MaxManager::IsLoadInterstitial() {
    return false;
}
bool MaxManager::isRewardedVideoAvailable() {
    return false;
}
bool MaxManager::IsOpenAdsAvailable() {
    return false;
}
void MaxManager::OnCreate() {
    RegisterSingleton();
}
void MaxManager::OnDestroy() {}
void MaxManager::OnPause(bool) {}
void MaxManager::DumpState(platform::Json&) const {}
