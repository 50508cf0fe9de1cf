#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace platform {

struct ConfigSettings {
    uint64_t minimumFetchIntervalInMilliseconds = 43200000;
    uint64_t fetchTimeoutInMilliseconds = 30000;
};

// How an async step ended; continuations get it whatever the outcome.
struct AsyncOutcome {
    bool faulted = false;
    std::string error;
};

// A text value that cannot be read as the asked type.
class ConfigValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class ValueSource { StaticValue, RemoteValue, DefaultValue };

// One remote-config value: text, with conversions that throw ConfigValueError on text they
// cannot read (the empty text of an absent key included).
class ConfigValue {
public:
    ConfigValue() = default;
    ConfigValue(std::string key, std::string text, ValueSource source)
        : key_(std::move(key)), text_(std::move(text)), source_(source) {}

    const std::string& StringValue() const { return text_; }
    int64_t LongValue() const;
    bool BooleanValue() const;
    double DoubleValue() const;
    ValueSource Source() const { return source_; }

private:
    std::string key_;
    std::string text_;
    ValueSource source_ = ValueSource::StaticValue;
};

// The remote-config SDK. Continuations run on a worker thread.
class RemoteConfigSdk {
public:
    virtual ~RemoteConfigSdk() = default;

    virtual ConfigSettings GetConfigSettings() const = 0;
    virtual void SetConfigSettingsAsync(ConfigSettings settings,
                                        std::function<void(const AsyncOutcome&)> then) = 0;
    virtual void SetDefaultsAsync(std::map<std::string, std::string> defaults,
                                  std::function<void(const AsyncOutcome&)> then) = 0;
    // Fetches the remote values and makes them current; `then` runs after the fetch latency.
    virtual void FetchAndActivateAsync(std::function<void(const AsyncOutcome&)> then) = 0;
    // The active value of a key; an absent key gives the empty static value.
    virtual ConfigValue GetValue(const std::string& key) const = 0;

    static RemoteConfigSdk& DefaultInstance();
    static std::shared_ptr<RemoteConfigSdk> Shared();
    static void Set(std::shared_ptr<RemoteConfigSdk> sdk);
    static void Reset();
};

}  // namespace platform
