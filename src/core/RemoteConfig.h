#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The settings that the makers can change from outside. One shared record, CONFIG, filled
// with the built-in defaults at boot; FirebaseManager's loader overwrites some of its fields when
// the fetch ends, so readers take the current value each time.
class RemoteConfig {
public:
    // The shared record; empty until Init runs.
    static inline std::shared_ptr<RemoteConfig> CONFIG;
    // The asset-bundle server's default address (the setting "remoteDefaults.assetBundleUrl").
    static std::string ASSET_BUNDLE_URL_DEF();
    static inline const std::shared_ptr<std::vector<std::string>> ASSET_BUNDLE_ARR_DEF =
        std::make_shared<std::vector<std::string>>(std::vector<std::string>{"level"});

    int32_t lastVersion = 0;
    std::string serverUrl;
    std::string storeUrl;
    std::string assetbundleUrl;
    std::shared_ptr<std::vector<std::string>> assetbundleArr = ASSET_BUNDLE_ARR_DEF;
    bool enableCheatInter = false;
    int64_t timeStartShowInterstitial = 600000;
    int32_t levelStartShowInterstitial = 3;
    int64_t timeStartShowBanner = 120000;
    int64_t levelStartShowBanner = 1;
    int64_t timeCountDownRewardedInterEndGame = 8;
    int64_t timeBetweenShowInter = 20000;
    int64_t levelNotFreeReward = 3;
    int32_t levelShowAOA = 3;
    std::string levelOrder = "1,5,3,17,15,13,11,7,9,18,19,16,20,2,4,6";
    bool enableRate = true;
    int32_t minLevelToRate = 5;
    int64_t timeBetweenShowRate = 28800;
    std::string country;

    // The built-in defaults; the addresses come from the deployment settings.
    RemoteConfig();

    // A fresh record with the built-in defaults becomes CONFIG, dropping any remote values.
    static void Init();
    // Overwrites the remote fields with the fetched values that FirebaseManager reads
    // (services/RemoteConfigLoader.cpp); a key without a usable value takes its fallback.
    void LoadConfigFromFirebaseRemote();
};
