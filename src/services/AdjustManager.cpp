/*
 * Passes start-up, ad events and revenue on to the attribution SDK. Tokens are read from the
 * deployment settings at each call, and an unset one is passed on as an empty string. Init has to
 * run before the tracking calls, as it starts the SDK. One TrackRevenue overload reports an ad
 * impression as ad revenue, the other an ordinary event that carries an amount.
 */
#include "services/AdjustManager.h"

#include "platform/Config.h"
#include "platform/vendor/AdNetworkSdk.h"
#include "platform/vendor/AttributionSdk.h"

using platform::AttributionSdk;

namespace {
std::string Token(const char* name) {
    // The name interstitialShown, for example, reads attribution.eventTokens.interstitialShown.
    return platform::Config::GetString(std::string("attribution.eventTokens.") + name, "");
}

void TrackToken(const std::string& token) {
    AttributionSdk::Get().TrackEvent(platform::AttributionEvent(token));
}
}  // namespace

void AdjustManager::Init() {
    platform::AttributionConfig config(platform::Config::GetString("attribution.appToken", ""),
                                       platform::AttributionEnvironment::Production);
    // The log level has to be on the config before Start receives it.
    config.SetLogLevel(platform::AttributionLogLevel::Suppress);
    AttributionSdk::Get().Start(config);
}

void AdjustManager::ShowInterstitial() {
    TrackToken(Token("interstitialShown"));
}
void AdjustManager::ShowRewarded() {
    TrackToken(Token("rewardedShown"));
}
void AdjustManager::CompleteRewarded() {
    TrackToken(Token("rewardedCompleted"));
}

void AdjustManager::TrackRevenue(const platform::AdInfo& adInfo) {
    platform::AttributionAdRevenue adRevenue("applovin_max_sdk");
    // The currency is fixed and nothing is converted, so adInfo.revenue has to be in US dollars
    // already.
    adRevenue.SetRevenue(adInfo.revenue, "USD");
    adRevenue.SetAdRevenueNetwork(adInfo.networkName);
    adRevenue.SetAdRevenueUnit(adInfo.adUnitIdentifier);
    adRevenue.SetAdRevenuePlacement(adInfo.placement);
    AttributionSdk::Get().TrackAdRevenue(adRevenue);
}

void AdjustManager::TrackRevenue(int64_t value, const std::string& currencyCode,
                                 const std::optional<std::string>& transactionID) {
    platform::AttributionEvent event("admob_sdk");
    event.SetRevenue(static_cast<double>(value), currencyCode);
    if (transactionID && !transactionID->empty()) {
        event.SetTransactionId(*transactionID);
    }
    AttributionSdk::Get().TrackEvent(event);
}
