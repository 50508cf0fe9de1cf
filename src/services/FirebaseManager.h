#pragma once
#include <atomic>
#include <cstdint>
#include <string>

// The game's wrapper over the analytics and remote-config SDK. Static state only.
class FirebaseManager {
public:
    // Written by the SDK's worker thread, read by the game on the main thread.
    static inline std::atomic<bool> firebaseInitialized{false};
    // Set once the start-up check has answered, either way, or could not be asked (the login
    // event and the fetch request are made by then). Headless hosts that outrun real time wait
    // for it.
    static inline std::atomic<bool> startUpAnswered{false};
    // Set once the remote settings fetch has answered, either way, or is known not to be made;
    // the settings are read into RemoteConfig::CONFIG by the main thread's next frame.
    static inline std::atomic<bool> remoteSettingsAnswered{false};

    // Starts the SDK: the dependency check, then the login event and the remote fetch.
    static void Init();
    static void EventLogin();
    // Sends the event with "success" = 1 when the switch is on and the SDK is initialised.
    static void Log(const std::string& key);
    static void InitRemoteConfig();
    static void FetchDataAsync();

    static std::string GetStringValueConfig(const std::string& key, const std::string& def);
    static int32_t GetIntValueConfig(const std::string& key, int32_t def);
    static bool GetBoolValueConfig(const std::string& key, bool def);
    static float GetFloatValueConfig(const std::string& key, float def);

private:
    static void _InitFirebase();
};
