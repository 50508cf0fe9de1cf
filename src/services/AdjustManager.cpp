#include "services/AdjustManager.h"

#include "platform/vendor/AdNetworkSdk.h"

void AdjustManager::Init() {}
void AdjustManager::ShowInterstitial() {}
void AdjustManager::ShowRewarded() {}
void AdjustManager::CompleteRewarded() {}
void AdjustManager::TrackRevenue(const platform::AdInfo&) {}
void AdjustManager::TrackRevenue(int64_t, const std::string&, const std::optional<std::string>&) {}
