/*
 * Connects the service layer at boot. It registers the ad manager as a component and gives the
 * telemetry facade an object that passes its calls on to static functions of the Adjust and
 * Firebase managers, so that object holds no state. It also registers a reset for the SDKs, the
 * main journal and the Firebase flags, which are static and would otherwise carry over into the
 * next run.
 */
#include "services/ServiceComponents.h"

#include "platform/ComponentRegistry.h"
#include "platform/Statics.h"
#include "platform/store/Journal.h"
#include "platform/vendor/AdNetworkSdk.h"
#include "platform/vendor/AnalyticsSdk.h"
#include "platform/vendor/AttributionSdk.h"
#include "platform/vendor/RemoteConfigSdk.h"
#include "services/AdjustManager.h"
#include "services/FirebaseManager.h"
#include "services/MaxManager.h"
#include "telemetry/ServiceLinks.h"

namespace {
// The telemetry facade's view of the managers.
class ManagerLinks : public Ostrel::IServiceLinks {
public:
    void StartServices() override {
        AdjustManager::Init();
        FirebaseManager::Init();
    }
    void LogAnalytics(const std::string& eventName) override { FirebaseManager::Log(eventName); }
    void InterstitialShown() override { AdjustManager::ShowInterstitial(); }
    void RewardedShown() override { AdjustManager::ShowRewarded(); }
    void RewardedCompleted() override { AdjustManager::CompleteRewarded(); }
};
}  // namespace

void RegisterServiceComponents() {
    auto& r = platform::ComponentRegistry::Get();
    r.Register<MaxManager>("MaxManager");
    Ostrel::ConnectServices(std::make_shared<ManagerLinks>());
    // A fresh run gets fresh SDKs (built again from the config) and an uninitialised wrapper.
    platform::AddStaticReset([] {
        platform::AdNetworkSdk::Reset();
        platform::AnalyticsSdk::Reset();
        platform::RemoteConfigSdk::Reset();
        platform::AttributionSdk::Reset();
        platform::Journal::Main().Close();
        // Cleared along with the SDKs: a flag left true would report a start or an answer that
        // belonged to the previous run.
        FirebaseManager::firebaseInitialized = false;
        FirebaseManager::startUpAnswered = false;
        FirebaseManager::remoteSettingsAnswered = false;
    });
}
