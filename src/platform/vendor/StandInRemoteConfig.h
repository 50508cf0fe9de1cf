#pragma once
#include <chrono>
#include <map>
#include <mutex>
#include <optional>

#include "platform/vendor/RemoteConfigSdk.h"
#include "platform/vendor/TaskWorker.h"
#include "platform/vendor/VendorSettings.h"

namespace platform {

// The local remote-config SDK: a fetch reads the configured JSON file of key -> text after the
// configured latency. A missing, malformed or wrongly typed file ends the fetch faulted with
// the reason logged; the values active before stay.
class StandInRemoteConfig : public RemoteConfigSdk {
public:
    explicit StandInRemoteConfig(AnalyticsSettings settings);

    ConfigSettings GetConfigSettings() const override;
    void SetConfigSettingsAsync(ConfigSettings settings,
                                std::function<void(const AsyncOutcome&)> then) override;
    void SetDefaultsAsync(std::map<std::string, std::string> defaults,
                          std::function<void(const AsyncOutcome&)> then) override;
    void FetchAndActivateAsync(std::function<void(const AsyncOutcome&)> then) override;
    ConfigValue GetValue(const std::string& key) const override;

    // Reads a source document: key -> text. Throws std::runtime_error naming the file.
    static std::map<std::string, std::string> ReadSource(const std::string& path);

private:
    AsyncOutcome Fetch();

    AnalyticsSettings settings_;
    mutable std::mutex mutex_;
    ConfigSettings configSettings_;
    std::map<std::string, std::string> defaults_;
    std::map<std::string, std::string> active_;
    std::optional<std::chrono::steady_clock::time_point> lastFetch_;
    TaskWorker worker_{"remote config"};
};

}  // namespace platform
