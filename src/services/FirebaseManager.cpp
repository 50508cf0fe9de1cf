/*
 * Starts the analytics SDK, sends events through it and reads remote settings with fallbacks. Init
 * asks for the dependency check; when that succeeds, its continuation sends the login event and
 * starts a chain of remote-config calls, which ends by queueing the config read on the main
 * thread. Atomic flags carry the progress from the SDK's worker to the main thread. A failed check
 * and a switched-off fetch set the answer flags too, so a host that waits on them can go on.
 */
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
        // The continuation runs on the SDK's worker thread.
        AnalyticsSdk::Get().CheckAndFixDependenciesAsync([](DependencyStatus status) {
            std::string name = platform::DependencyStatusName(status);
            platform::Log::Info("InitFirebase Success: " + name);
            if (status != DependencyStatus::Available) {
                firebaseInitialized = false;
                platform::Log::Info("Could not resolve all Firebase dependencies: " + name);
                // No fetch will follow, so the settings count as answered here. This flag is set
                // before startUpAnswered, so whoever sees the second finds the first already true.
                remoteSettingsAnswered = true;
                startUpAnswered = true;
                return;
            }
            // Log drops its events until this is true; EventLogin does not test it.
            firebaseInitialized = true;
            EventLogin();
            InitRemoteConfig();
            // Set last: moved up, it would let a waiting host go on before the login event and the
            // fetch request are made.
            startUpAnswered = true;
        });
    } catch (const std::exception& e) {
        platform::Log::Info(e.what());
        // The check itself threw, so its continuation cannot be counted on to set the flags.
        remoteSettingsAnswered = true;
        startUpAnswered = true;
    }
}

void FirebaseManager::EventLogin() {
    if (!Constant::LOG_FIREBASE) {
        return;
    }
    AnalyticsSdk::Get().LogEvent(AnalyticsSdk::kEventLogin);
}

void FirebaseManager::Log(const std::string& key) {
    if (!Constant::LOG_FIREBASE || !firebaseInitialized) {
        return;
    }
    AnalyticsSdk::Get().LogEvent(key, {{"success", 1}});
    platform::Log::Info("Firebase Log: " + key);
}

void FirebaseManager::InitRemoteConfig() {
    if (!Constant::LOAD_REMOTE_CONFIG) {
        remoteSettingsAnswered = true;
        return;
    }
    platform::Log::Info("InitRemoteConfig");
    FetchDataAsync();
}

void FirebaseManager::FetchDataAsync() {
    platform::Log::Info("Firebase Fetching Data...");
    // Each step goes on whatever the outcome of the one before; the SDK is looked up afresh in
    // every continuation so no worker ever owns the SDK that runs it.
    auto settings = RemoteConfigSdk::DefaultInstance().GetConfigSettings();
    // Both values are in milliseconds: fetched settings count as fresh for 1 second, and a fetch
    // gives up after 10.
    settings.minimumFetchIntervalInMilliseconds = 1000;
    settings.fetchTimeoutInMilliseconds = 10000;
    RemoteConfigSdk::DefaultInstance().SetConfigSettingsAsync(settings, [](const AsyncOutcome&) {
        RemoteConfigSdk::DefaultInstance().SetDefaultsAsync({}, [](const AsyncOutcome&) {
            RemoteConfigSdk::DefaultInstance().FetchAndActivateAsync([](const AsyncOutcome&) {
                // The read is posted so that CONFIG is filled on the main thread. CONFIG is tested
                // inside the posted step, as it may be null by the time that runs.
                platform::MainThread::Post([] {
                    if (RemoteConfig::CONFIG) {
                        RemoteConfig::CONFIG->LoadConfigFromFirebaseRemote();
                    }
                });
                // After the post: whoever sees the answer finds the read queued.
                remoteSettingsAnswered = true;
            });
        });
    });
}

std::string FirebaseManager::GetStringValueConfig(const std::string& key, const std::string& def) {
    try {
        std::string value = RemoteConfigSdk::DefaultInstance().GetValue(key).StringValue();
        // An empty value counts as unset, so a remote key cannot deliver an empty text on purpose.
        return value.empty() ? def : value;
    } catch (const std::exception&) {
        return def;
    }
}

// A remote 4294967297 comes back as 1. def is used only when the SDK throws; unlike the string
// getter this one does not test the value, so a 0 is returned as 0.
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
        // Narrowing to float keeps about seven significant digits.
        return static_cast<float>(RemoteConfigSdk::DefaultInstance().GetValue(key).DoubleValue());
    } catch (const std::exception&) {
        return def;
    }
}
