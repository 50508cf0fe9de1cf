/*
 * Checks the configuration that RemoteConfig::Init builds and publishes through the static CONFIG.
 * Init combines built-in values with addresses and the package name from the platform settings, so
 * a test sets those before it calls Init. Each Init starts again from the defaults and discards
 * values changed since the last one.
 */
#include "core/RemoteConfig.h"

#include <gtest/gtest.h>

#include "platform/Config.h"

namespace {

TEST(RemoteConfig, BuiltInDefaults) {
    // The package name ends up as the id at the end of the store address.
    platform::Config::Set({{"packageName", "com.example.trick"}});
    RemoteConfig::Init();
    const RemoteConfig& c = *RemoteConfig::CONFIG;
    EXPECT_EQ(c.lastVersion, 0);
    EXPECT_EQ(c.serverUrl, "http://127.0.0.1:3000/socket.io/");
    EXPECT_EQ(c.storeUrl, "https://play.google.com/store/apps/details?id=com.example.trick");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(c.assetbundleUrl.rfind("https://", 0), 0u);
    // Compares the handles, not the contents: the config refers to the shared default list itself.
    // The contents are checked next.
    EXPECT_EQ(c.assetbundleArr, RemoteConfig::ASSET_BUNDLE_ARR_DEF);
    EXPECT_EQ(*c.assetbundleArr, std::vector<std::string>{"level"});
    EXPECT_FALSE(c.enableCheatInter);
    EXPECT_EQ(c.timeStartShowInterstitial, 600000);
    EXPECT_EQ(c.levelStartShowInterstitial, 3);
    EXPECT_EQ(c.timeStartShowBanner, 120000);
    EXPECT_EQ(c.levelStartShowBanner, 1);
    EXPECT_EQ(c.timeCountDownRewardedInterEndGame, 8);
    EXPECT_EQ(c.timeBetweenShowInter, 20000);
    EXPECT_EQ(c.levelNotFreeReward, 3);
    EXPECT_EQ(c.levelShowAOA, 3);
    // Kept as plain text here; it is split into level numbers only when the order is applied.
    EXPECT_EQ(c.levelOrder, "1,5,3,17,15,13,11,7,9,18,19,16,20,2,4,6");
    EXPECT_TRUE(c.enableRate);
    EXPECT_EQ(c.minLevelToRate, 5);
    EXPECT_EQ(c.timeBetweenShowRate, 28800);
    EXPECT_EQ(c.country, "");
}

TEST(RemoteConfig, AddressesComeFromSettings) {
    // Only the front part of the store address can be set; the path and the id are added to it.
    platform::Config::Set({{"packageName", "com.quibble.game"},
                           {"remoteDefaults",
                            {{"serverUrl", "http://telemetry.local:4000/socket.io/"},
                             {"storeUrlPrefix", "https://store.local"},
                             {"assetBundleUrl", "https://bundles.local/"}}}});
    RemoteConfig::Init();
    EXPECT_EQ(RemoteConfig::CONFIG->serverUrl, "http://telemetry.local:4000/socket.io/");
    EXPECT_EQ(RemoteConfig::CONFIG->storeUrl,
              "https://store.local/store/apps/details?id=com.quibble.game");
    EXPECT_EQ(RemoteConfig::CONFIG->assetbundleUrl, "https://bundles.local/");
    // Settings are shared by the whole process, so they are emptied for the tests that follow.
    platform::Config::Set(platform::Json::object());
}

TEST(RemoteConfig, InitDropsRemoteValues) {
    RemoteConfig::Init();
    // Keeps hold of the old config, so the check after the second Init can tell a new object from
    // the old one reset in place.
    auto first = RemoteConfig::CONFIG;
    first->country = "vn";
    first->levelOrder = "3";
    first->levelNotFreeReward = 9;
    RemoteConfig::Init();
    EXPECT_NE(RemoteConfig::CONFIG, first);
    EXPECT_EQ(RemoteConfig::CONFIG->country, "");
    EXPECT_EQ(RemoteConfig::CONFIG->levelOrder, "1,5,3,17,15,13,11,7,9,18,19,16,20,2,4,6");
    EXPECT_EQ(RemoteConfig::CONFIG->levelNotFreeReward, 3);
}

}  // namespace
