#include <exception>

#include "core/RemoteConfig.h"
#include "platform/Log.h"
#include "services/FirebaseManager.h"

// The fallbacks replace the built-in values whenever the service has no usable value; the
// level order fallback is the full 20-level order.
void RemoteConfig::LoadConfigFromFirebaseRemote() {
    try {
        levelStartShowInterstitial =
            FirebaseManager::GetIntValueConfig("levelStartShowInterstitial", 3);
        timeBetweenShowInter =
            FirebaseManager::GetIntValueConfig("timeBetweenShowInterstitial", 20000);
        levelStartShowBanner = FirebaseManager::GetIntValueConfig("levelStartShowBanner", 1);
        levelNotFreeReward = FirebaseManager::GetIntValueConfig("levelNotFreeReward", 3);
        country = FirebaseManager::GetStringValueConfig("country", "");
        levelShowAOA = FirebaseManager::GetIntValueConfig("levelShowAOA", 3);
        levelOrder = FirebaseManager::GetStringValueConfig(
            "levelOrder", "1,5,3,17,15,13,11,7,9,18,19,16,20,2,4,6,10,12,8,14");
    } catch (const std::exception& e) {
        platform::Log::Info(e.what());
    }
}
