/*
 * Remote configuration is read from a local JSON file as text and converted to a type only when a
 * ConfigValue is asked for one. A fetch runs on a worker and replaces the active values as a
 * whole, while GetValue looks in those first and then in the defaults. mutex_ guards the values,
 * settings and fetch time shared by callers and worker. Fetch problems reach the callback as a
 * faulted outcome, whereas failed conversions throw ConfigValueError to the reader.
 */
#include "platform/vendor/StandInRemoteConfig.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/vendor/SdkSlot.h"

namespace platform {
namespace {
SdkSlot<RemoteConfigSdk>& Slot() {
    static SdkSlot<RemoteConfigSdk> slot(
        [] { return std::make_shared<StandInRemoteConfig>(AnalyticsSettings::FromConfig()); });
    return slot;
}

// Marked noreturn, which lets BooleanValue end with this call instead of a return.
[[noreturn]] void Unconvertible(const std::string& key, const std::string& text, const char* type) {
    throw ConfigValueError("remote config value of '" + key + "' (\"" + text +
                           "\") cannot be converted to " + type);
}

// The unsigned char parameter matters, as std::tolower is undefined for negative char values.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
}  // namespace

RemoteConfigSdk& RemoteConfigSdk::DefaultInstance() {
    return *Slot().Shared();
}
std::shared_ptr<RemoteConfigSdk> RemoteConfigSdk::Shared() {
    return Slot().Shared();
}
void RemoteConfigSdk::Set(std::shared_ptr<RemoteConfigSdk> sdk) {
    Slot().Set(std::move(sdk));
}
void RemoteConfigSdk::Reset() {
    Slot().Set(nullptr);
}

// The whole text must be a number in range: "12x", " 12" and "9223372036854775808" throw.
int64_t ConfigValue::LongValue() const {
    int64_t v = 0;
    const char* begin = text_.data();
    const char* end = begin + text_.size();
    // from_chars accepts a minus sign but not a plus, so the plus is stepped over and "+42" reads
    // as 42.
    if (begin != end && *begin == '+') {
        ++begin;
    }
    auto [ptr, ec] = std::from_chars(begin, end, v);
    if (text_.empty() || ec != std::errc() || ptr != end) {
        Unconvertible(key_, text_, "a 64-bit integer");
    }
    return v;
}

// Case is ignored but spaces aren't trimmed: "Yes" is true, " yes" throws, and so does a number
// such as "2".
bool ConfigValue::BooleanValue() const {
    std::string t = Lower(text_);
    if (t == "1" || t == "true" || t == "t" || t == "yes" || t == "y" || t == "on") {
        return true;
    }
    if (t == "0" || t == "false" || t == "f" || t == "no" || t == "n" || t == "off") {
        return false;
    }
    Unconvertible(key_, text_, "a boolean");
}

double ConfigValue::DoubleValue() const {
    // strtod would skip leading spaces, so they are refused here first.
    if (text_.empty() || std::isspace(static_cast<unsigned char>(text_.front()))) {
        Unconvertible(key_, text_, "a double");
    }
    char* end = nullptr;
    double v = std::strtod(text_.c_str(), &end);
    // The first test rejects trailing text such as "1.5x"; the second rejects "inf", "nan" and
    // overflow such as "1e999".
    if (end != text_.c_str() + text_.size() || !std::isfinite(v)) {
        Unconvertible(key_, text_, "a double");
    }
    return v;
}

StandInRemoteConfig::StandInRemoteConfig(AnalyticsSettings settings)
    : settings_(std::move(settings)) {}

ConfigSettings StandInRemoteConfig::GetConfigSettings() const {
    std::lock_guard lock(mutex_);
    return configSettings_;
}

// The new settings apply as soon as this returns; the callback only confirms them later. The lock
// is released before the worker gets the task.
void StandInRemoteConfig::SetConfigSettingsAsync(ConfigSettings settings,
                                                 std::function<void(const AsyncOutcome&)> then) {
    {
        std::lock_guard lock(mutex_);
        configSettings_ = settings;
    }
    worker_.Run([then = std::move(then)] { then(AsyncOutcome{}); });
}

void StandInRemoteConfig::SetDefaultsAsync(std::map<std::string, std::string> defaults,
                                           std::function<void(const AsyncOutcome&)> then) {
    {
        std::lock_guard lock(mutex_);
        // Replaces the whole set, so defaults from an earlier call don't remain.
        defaults_ = std::move(defaults);
    }
    worker_.Run([then = std::move(then)] { then(AsyncOutcome{}); });
}

void StandInRemoteConfig::FetchAndActivateAsync(std::function<void(const AsyncOutcome&)> then) {
    uint64_t timeout = GetConfigSettings().fetchTimeoutInMilliseconds;
    auto latency = static_cast<uint64_t>(settings_.fetchLatencyMs);
    // With a latency of 3000 and a timeout of 1000, the callback gets a fault after 1000 ms and
    // the source isn't read. Equal values still fetch.
    if (latency > timeout) {
        // The request gives up at the timeout, as a slow server would make it.
        worker_.Run(
            [then = std::move(then), timeout] {
                AsyncOutcome out{true,
                                 "the fetch timed out after " + std::to_string(timeout) + " ms"};
                Log::Error("Remote config fetch failed: " + out.error);
                then(out);
            },
            std::chrono::milliseconds(timeout));
        return;
    }
    worker_.Run(
        [this, then = std::move(then)] {
            AsyncOutcome out = Fetch();
            if (out.faulted) {
                Log::Error("Remote config fetch failed: " + out.error);
            }
            then(out);
        },
        std::chrono::milliseconds(latency));
}

// Returns success for a throttled call as well as for a fresh read, so a caller can't tell them
// apart. The lock is dropped while the file is read, so GetValue isn't held up by it.
AsyncOutcome StandInRemoteConfig::Fetch() {
    auto now = std::chrono::steady_clock::now();
    {
        std::lock_guard lock(mutex_);
        auto interval =
            std::chrono::milliseconds(configSettings_.minimumFetchIntervalInMilliseconds);
        // The first fetch is never throttled, as lastFetch_ is still unset, and an interval of 0
        // never throttles.
        if (lastFetch_ && now - *lastFetch_ < interval) {
            // Throttled: the values fetched last time stay active.
            return {};
        }
    }
    try {
        auto values = ReadSource(settings_.remoteSource);
        std::lock_guard lock(mutex_);
        // A key missing from the new file loses its old remote value and falls back to its
        // default.
        active_ = std::move(values);
        // Updated only on success, so a failed fetch can be retried at once and the previous
        // values stay active.
        lastFetch_ = now;
        return {};
    } catch (const std::exception& e) {
        return {true, e.what()};
    }
}

std::map<std::string, std::string> StandInRemoteConfig::ReadSource(const std::string& path) {
    if (path.empty()) {
        throw std::runtime_error("no remote config source is set (remoteConfig.source)");
    }
    if (!FileExists(path)) {
        throw std::runtime_error(path + ": no such remote config file");
    }
    Json doc = ReadJsonFile(path);
    if (!doc.is_object()) {
        throw std::runtime_error(path + ": must be a JSON object of key -> text");
    }
    // Filled locally, so one entry that isn't text rejects the whole file and nothing is half
    // applied.
    std::map<std::string, std::string> values;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (!it.value().is_string()) {
            throw std::runtime_error(path + ": the value of '" + it.key() +
                                     "' must be text, like \"3\"");
        }
        values[it.key()] = it.value().get<std::string>();
    }
    return values;
}

// A remote value wins even when it equals the default. An unknown key is not an error; the
// returned source tells the caller where the value came from.
ConfigValue StandInRemoteConfig::GetValue(const std::string& key) const {
    std::lock_guard lock(mutex_);
    if (auto it = active_.find(key); it != active_.end()) {
        return {key, it->second, ValueSource::RemoteValue};
    }
    if (auto it = defaults_.find(key); it != defaults_.end()) {
        return {key, it->second, ValueSource::DefaultValue};
    }
    return {key, "", ValueSource::StaticValue};
}

}  // namespace platform
