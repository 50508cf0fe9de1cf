#pragma once
#include <cstdint>
#include <string>

#include "platform/vendor/AnalyticsSdk.h"

namespace platform {

// The stand-in SDKs' behaviour, read from the deployment config. A value out of range throws
// std::runtime_error naming the config file and key.
struct AnalyticsSettings {
    DependencyStatus dependencyStatus = DependencyStatus::Available;
    int64_t dependencyLatencyMs = 50;
    // The dependency request itself fails (raises), as when the SDK is missing entirely.
    bool failDependencyRequest = false;
    std::string remoteSource;  // absolute path of the remote-config JSON file
    int64_t fetchLatencyMs = 300;

    static AnalyticsSettings FromConfig();
};

struct AdFormatSettings {
    double fillRate = 1.0;
    int64_t loadLatencyMs = 500;
    int noFillErrorCode = 204;
    double displayFailRate = 0.0;
    int displayErrorCode = -23;
    double revenue = 0.001;  // US dollars per impression
    double countdownSeconds = 5;
};

struct AdNetworkSettings {
    int64_t initLatencyMs = 200;
    // Off: every load fails with networkErrorCode, as on a phone without a connection.
    bool reachable = true;
    int networkErrorCode = -1009;
    bool autoClose = false;
    uint32_t seed = 1;
    std::string networkName = "HouseAds";
    double bannerRefreshSeconds = 30;
    AdFormatSettings interstitial;
    AdFormatSettings rewarded;
    AdFormatSettings appOpen;
    AdFormatSettings banner;

    static AdNetworkSettings FromConfig();
};

// Reads every stand-in setting once; the host calls it at start so a bad value stops the run
// with a clear message instead of surfacing later.
void ValidateVendorSettings();

}  // namespace platform
