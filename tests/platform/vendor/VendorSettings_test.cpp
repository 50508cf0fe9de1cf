/*
 * Feeds the validator one bad setting at a time, covering numbers outside their range, a wrong
 * type and an unknown word, and expects an error that names both the configuration source and the
 * full dotted key.
 */
#include <gtest/gtest.h>

#include "platform/Config.h"
#include "platform/vendor/VendorSettings.h"

using platform::Config;
using platform::Json;

TEST(VendorSettings, OutOfRangeValuesNameTheKey) {
    struct Case {
        Json config;
        const char* key;
    };
    for (const Case& c : std::initializer_list<Case>{
             {Json{{"ads", {{"interstitial", {{"fillRate", 1.5}}}}}}, "ads.interstitial.fillRate"},
             {Json{{"ads", {{"rewarded", {{"loadLatencyMs", -1}}}}}}, "ads.rewarded.loadLatencyMs"},
             {Json{{"ads", {{"appOpen", {{"revenue", -0.01}}}}}}, "ads.appOpen.revenue"},
             {Json{{"ads", {{"initLatencyMs", "fast"}}}}, "ads.initLatencyMs"},
             {Json{{"remoteConfig", {{"dependencyStatus", "Ready"}}}},
              "remoteConfig.dependencyStatus"},
             {Json{{"remoteConfig", {{"fetchLatencyMs", 10000000}}}},
              "remoteConfig.fetchLatencyMs"}}) {
        Config::Set(c.config, "test.json");
        try {
            platform::ValidateVendorSettings();
            // Reached when nothing was thrown. This failure doesn't stop the loop, so the
            // remaining cases still run.
            ADD_FAILURE() << "no error for " << c.key;
        } catch (const std::runtime_error& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("test.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.key), std::string::npos) << what;
        }
    }
    // Replaces the last bad configuration. An empty one must pass, so none of these settings is
    // mandatory.
    Config::Set(Json::object(), "test.json");
    EXPECT_NO_THROW(platform::ValidateVendorSettings());
}
