/*
 * Analytics calls are answered locally: events go straight to the journal on the calling thread,
 * while the dependency check hands its callback to a worker after a configured delay. The static
 * AnalyticsSdk functions reach the current instance through a slot that builds one when empty.
 * Callbacks passed to the check must therefore be ready to run off the caller's thread.
 */
#include "platform/vendor/StandInAnalytics.h"

#include <stdexcept>
#include <utility>

#include "platform/Json.h"
#include "platform/store/Journal.h"
#include "platform/vendor/SdkSlot.h"

namespace platform {
namespace {
// The order must match DependencyStatus, because the index is cast to and from the enum: index 3
// is "UnavailableMissing".
constexpr const char* kStatusNames[] = {
    "Available",           "UnavailableDisabled",   "UnavailableInvalid",
    "UnavailableMissing",  "UnavailablePermission", "UnavailableUpdaterequired",
    "UnavailableUpdating", "UnavailableOther",
};

SdkSlot<AnalyticsSdk>& Slot() {
    static SdkSlot<AnalyticsSdk> slot(
        [] { return std::make_shared<StandInAnalytics>(AnalyticsSettings::FromConfig()); });
    return slot;
}
}  // namespace

// There is no range check, so status must be one of the listed values.
const char* DependencyStatusName(DependencyStatus status) {
    return kStatusNames[static_cast<int>(status)];
}

// The match is exact and case-sensitive; other text gives nullopt.
std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name) {
    for (size_t i = 0; i < std::size(kStatusNames); ++i) {
        if (name == kStatusNames[i]) {
            return static_cast<DependencyStatus>(i);
        }
    }
    return std::nullopt;
}

AnalyticsSdk& AnalyticsSdk::Get() {
    return *Slot().Shared();
}
std::shared_ptr<AnalyticsSdk> AnalyticsSdk::Shared() {
    return Slot().Shared();
}
void AnalyticsSdk::Set(std::shared_ptr<AnalyticsSdk> sdk) {
    Slot().Set(std::move(sdk));
}
void AnalyticsSdk::Reset() {
    Slot().Set(nullptr);
}

StandInAnalytics::StandInAnalytics(AnalyticsSettings settings) : settings_(std::move(settings)) {}

// A configured request failure throws here, in the caller, and the callback never runs.
void StandInAnalytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> then) {
    if (settings_.failDependencyRequest) {
        throw std::runtime_error("the analytics SDK is not installed");
    }
    // Copied so that the task doesn't need this object.
    DependencyStatus status = settings_.dependencyStatus;
    worker_.Run([then = std::move(then), status] { then(status); },
                std::chrono::milliseconds(settings_.dependencyLatencyMs));
}

void StandInAnalytics::LogEvent(const std::string& name) {
    LogEvent(name, {});
}

void StandInAnalytics::LogEvent(const std::string& name,
                                const std::vector<AnalyticsParameter>& parameters) {
    Json params = Json::object();
    for (const auto& p : parameters) {
        // visit stores the value with its own type, so numbers stay numbers in the row. If a name
        // repeats, the last value wins.
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    }
    Journal::Main().Append("analytics", name, std::move(params));
}

}  // namespace platform
