/*
 * Turns configuration keys into the settings structs of the simulated analytics and ad SDKs,
 * checking each number against an allowed range. The FromConfig readers fill a struct through
 * IntIn and DoubleIn, and the ad one calls Format for each ad format with its key prefix. A
 * refused value goes to OutOfRange, which throws, so no half-read struct reaches a caller.
 * ValidateVendorSettings runs both readers for their errors alone.
 */
#include "platform/vendor/VendorSettings.h"

#include <cstdio>
#include <stdexcept>

#include "platform/Config.h"

namespace platform {
namespace {
[[noreturn]] void OutOfRange(const std::string& key, const std::string& range) {
    throw std::runtime_error(Config::Source() + ": key '" + key + "' must be " + range);
}

// As a person writes it: 0.5, 1, 1000 (not 0.500000).
std::string Plain(double v) {
    char text[32];
    // Fifteen significant digits hide binary rounding: 0.1 prints as 0.1, where seventeen would
    // give 0.10000000000000001.
    std::snprintf(text, sizeof text, "%.15g", v);
    return text;
}

// The default goes through the same check as a configured value, so it must lie within lo and hi,
// both inclusive.
int64_t IntIn(const std::string& key, int64_t def, int64_t lo, int64_t hi) {
    int64_t v = Config::GetInt(key, def);
    if (v < lo || v > hi) {
        OutOfRange(key, "between " + std::to_string(lo) + " and " + std::to_string(hi) + " (is " +
                            std::to_string(v) + ")");
    }
    return v;
}

double DoubleIn(const std::string& key, double def, double lo, double hi) {
    double v = Config::GetDouble(key, def);
    // Negating the in-range test refuses NaN as well, since NaN fails both comparisons; v < lo ||
    // v > hi would let it through.
    if (!(v >= lo && v <= hi)) {
        OutOfRange(key, "between " + Plain(lo) + " and " + Plain(hi) + " (is " + Plain(v) + ")");
    }
    return v;
}

AdFormatSettings Format(const std::string& prefix, AdFormatSettings def) {
    AdFormatSettings s;
    s.fillRate = DoubleIn(prefix + ".fillRate", def.fillRate, 0, 1);
    s.loadLatencyMs = IntIn(prefix + ".loadLatencyMs", def.loadLatencyMs, 0, 600000);
    // The range is checked in 64 bits before the cast, so a huge number is refused instead of
    // being wrapped into a plausible code.
    s.noFillErrorCode =
        static_cast<int>(IntIn(prefix + ".noFillErrorCode", def.noFillErrorCode, -99999, 99999));
    s.displayFailRate = DoubleIn(prefix + ".displayFailRate", def.displayFailRate, 0, 1);
    s.displayErrorCode =
        static_cast<int>(IntIn(prefix + ".displayErrorCode", def.displayErrorCode, -99999, 99999));
    s.revenue = DoubleIn(prefix + ".revenue", def.revenue, 0, 1000);
    s.countdownSeconds = DoubleIn(prefix + ".countdownSeconds", def.countdownSeconds, 0, 120);
    return s;
}
}  // namespace

AnalyticsSettings AnalyticsSettings::FromConfig() {
    AnalyticsSettings s;
    std::string status = Config::GetString("remoteConfig.dependencyStatus", "Available");
    auto parsed = ParseDependencyStatus(status);
    if (!parsed) {
        OutOfRange(
            "remoteConfig.dependencyStatus",
            "Available or a failure name such as UnavailableMissing (is \"" + status + "\")");
    }
    s.dependencyStatus = *parsed;
    s.dependencyLatencyMs = IntIn("remoteConfig.dependencyLatencyMs", 50, 0, 600000);
    s.failDependencyRequest = Config::GetBool("remoteConfig.failDependencyRequest", false);
    s.remoteSource = Config::InDataDir(Config::GetString("remoteConfig.source", ""));
    s.fetchLatencyMs = IntIn("remoteConfig.fetchLatencyMs", 300, 0, 600000);
    return s;
}

AdNetworkSettings AdNetworkSettings::FromConfig() {
    AdNetworkSettings s;
    s.initLatencyMs = IntIn("ads.initLatencyMs", 200, 0, 600000);
    s.reachable = Config::GetBool("ads.reachable", true);
    s.networkErrorCode = static_cast<int>(IntIn("ads.networkErrorCode", -1009, -99999, 99999));
    s.autoClose = Config::GetBool("ads.autoClose", false);
    // The upper bound is the largest uint32_t, 4294967295, so the cast loses nothing.
    s.seed = static_cast<uint32_t>(IntIn("ads.seed", 1, 0, 0xffffffffLL));
    s.networkName = Config::GetString("ads.networkName", "HouseAds");
    s.bannerRefreshSeconds = DoubleIn("ads.bannerRefreshSeconds", 30, 1, 3600);
    // Each format starts from the struct's own defaults and overrides only what differs: a
    // rewarded ad counts down 15 seconds, while an interstitial keeps 5. Format then uses these as
    // fallbacks for the keys.
    AdFormatSettings inter;
    AdFormatSettings rewarded;
    rewarded.countdownSeconds = 15;
    rewarded.revenue = 0.01;
    AdFormatSettings appOpen;
    appOpen.countdownSeconds = 3;
    AdFormatSettings banner;
    banner.revenue = 0.0001;
    banner.countdownSeconds = 0;
    s.interstitial = Format("ads.interstitial", inter);
    s.rewarded = Format("ads.rewarded", rewarded);
    s.appOpen = Format("ads.appOpen", appOpen);
    s.banner = Format("ads.banner", banner);
    return s;
}

void ValidateVendorSettings() {
    AnalyticsSettings::FromConfig();
    AdNetworkSettings::FromConfig();
    // Read again when the telemetry client starts; a bad value stops the start here.
    Config::GetInt32("telemetry.appId");
}

}  // namespace platform
