#include "services/FirebaseManager.h"

#include <exception>

#include "core/Constant.h"
#include "core/RemoteConfig.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/vendor/AnalyticsSdk.h"
#include "platform/vendor/RemoteConfigSdk.h"

using platform::AnalyticsSdk;
using platform::AsyncOutcome;
using platform::DependencyStatus;
using platform::RemoteConfigSdk;

void FirebaseManager::Init() {
    _InitFirebase();
}

void FirebaseManager::_InitFirebase() {
    platform::Log::Info("InitFirebase");
    try {
        // The worker continuations only use SDKs that exist: make both here, on the main thread.
        RemoteConfigSdk::Shared();
        // The continuation runs on the SDK's worker thread.
        AnalyticsSdk::Get().CheckAndFixDependenciesAsync([](DependencyStatus status) {
            std::string name = platform::DependencyStatusName(status);
            platform::Log::Info("InitFirebase Success: " + name);
            if (status != DependencyStatus::Available) {
                firebaseInitialized = false;
                platform::Log::Info("Could not resolve all Firebase dependencies: " + name);
                return;
            }
            firebaseInitialized = true;
            EventLogin();
            InitRemoteConfig();
        });
    } catch (const std::exception& e) {
        platform::Log::Info(e.what());
    }
}

void FirebaseManager::EventLogin() {
    if (!Constant::LOG_FIREBASE) {
        return;
    }
    // Runs on the SDK's worker: hold the SDK for the call (none once the run has ended).
    if (auto sdk = AnalyticsSdk::Shared()) {
        sdk->LogEvent(AnalyticsSdk::kEventLogin);
    }
}

void FirebaseManager::Log(const std::string& key) {
    if (!Constant::LOG_FIREBASE || !firebaseInitialized) {
        return;
    }
    if (auto sdk = AnalyticsSdk::Shared()) {
        sdk->LogEvent(key, {{"success", 1}});
    }
    platform::Log::Info("Firebase Log: " + key);
}

void FirebaseManager::InitRemoteConfig() {
    if (!Constant::LOAD_REMOTE_CONFIG) {
        return;
    }
    platform::Log::Info("InitRemoteConfig");
    FetchDataAsync();
}

void FirebaseManager::FetchDataAsync() {
    platform::Log::Info("Firebase Fetching Data...");
    auto sdk = RemoteConfigSdk::Shared();
    if (!sdk) {
        return;
    }
    auto settings = sdk->GetConfigSettings();
    settings.minimumFetchIntervalInMilliseconds = 1000;
    settings.fetchTimeoutInMilliseconds = 10000;
    // Each step goes on whatever the outcome of the one before. The steps hold the SDK only
    // weakly, so a chain that outlives its run (a test host torn down) just stops.
    std::weak_ptr<RemoteConfigSdk> weak = sdk;
    sdk->SetConfigSettingsAsync(settings, [weak](const AsyncOutcome&) {
        auto rc = weak.lock();
        if (!rc) {
            return;
        }
        rc->SetDefaultsAsync({}, [weak](const AsyncOutcome&) {
            auto rc = weak.lock();
            if (!rc) {
                return;
            }
            rc->FetchAndActivateAsync([weak](const AsyncOutcome&) {
                // The record is the main thread's.
                platform::MainThread::Post([weak] {
                    if (!weak.expired() && RemoteConfig::CONFIG) {
                        RemoteConfig::CONFIG->LoadConfigFromFirebaseRemote();
                    }
                });
            });
        });
    });
}

std::string FirebaseManager::GetStringValueConfig(const std::string& key, const std::string& def) {
    try {
        std::string value = RemoteConfigSdk::DefaultInstance().GetValue(key).StringValue();
        return value.empty() ? def : value;
    } catch (const std::exception&) {
        return def;
    }
}

int32_t FirebaseManager::GetIntValueConfig(const std::string& key, int32_t def) {
    try {
        // Narrowed to 32 bits as the game always did: larger values wrap.
        return static_cast<int32_t>(RemoteConfigSdk::DefaultInstance().GetValue(key).LongValue());
    } catch (const std::exception&) {
        return def;
    }
}

bool FirebaseManager::GetBoolValueConfig(const std::string& key, bool def) {
    try {
        return RemoteConfigSdk::DefaultInstance().GetValue(key).BooleanValue();
    } catch (const std::exception&) {
        return def;
    }
}

float FirebaseManager::GetFloatValueConfig(const std::string& key, float def) {
    try {
        return static_cast<float>(RemoteConfigSdk::DefaultInstance().GetValue(key).DoubleValue());
    } catch (const std::exception&) {
        return def;
    }
}
