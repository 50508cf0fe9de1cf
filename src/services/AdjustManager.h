#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace platform {
struct AdInfo;
}

// The game's wrapper over the attribution SDK. Static, main thread. The app token and the
// three event tokens are deployment settings (attribution.appToken, attribution.eventTokens.*).
class AdjustManager {
public:
    static void Init();
    static void ShowInterstitial();
    static void ShowRewarded();
    static void CompleteRewarded();
    // One paid ad impression, as ad revenue.
    static void TrackRevenue(const platform::AdInfo& adInfo);
    // A revenue event; the transaction id is set only when given and not empty.
    static void TrackRevenue(int64_t value, const std::string& currencyCode,
                             const std::optional<std::string>& transactionID);
};
