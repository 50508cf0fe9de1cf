#pragma once
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// What the analytics SDK's dependency check reports.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);
std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name);

// One event parameter: a name with an integer, double or text value.
struct AnalyticsParameter {
    std::string name;
    std::variant<int64_t, double, std::string> value;

    template <std::integral I>
    requires(!std::same_as<I, bool>) AnalyticsParameter(std::string n, I v)
        : name(std::move(n)), value(static_cast<int64_t>(v)) {}
    AnalyticsParameter(std::string n, double v) : name(std::move(n)), value(v) {}
    AnalyticsParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    AnalyticsParameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
};

// The analytics SDK (app start-up check and event logging).
class AnalyticsSdk {
public:
    // The SDK's predefined login event.
    static constexpr const char* kEventLogin = "login";

    virtual ~AnalyticsSdk() = default;

    // Checks and repairs the SDK's dependencies; `then` runs on a worker thread with the
    // status. Throws std::runtime_error when the request cannot be made at all.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> then) = 0;
    // Safe from any thread.
    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name,
                          const std::vector<AnalyticsParameter>& parameters) = 0;

    // The process-wide SDK: the local stand-in unless a binding was set.
    static AnalyticsSdk& Get();
    static std::shared_ptr<AnalyticsSdk> Shared();
    static void Set(std::shared_ptr<AnalyticsSdk> sdk);
    // Drops the current SDK; the next Get() builds a fresh stand-in from the config.
    static void Reset();
};

}  // namespace platform
