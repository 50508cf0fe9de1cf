#pragma once
#include "platform/vendor/AnalyticsSdk.h"
#include "platform/vendor/TaskWorker.h"
#include "platform/vendor/VendorSettings.h"

namespace platform {

// The local analytics SDK: the dependency check answers the configured status on a worker,
// and every event becomes a journal row (service "analytics").
class StandInAnalytics : public AnalyticsSdk {
public:
    explicit StandInAnalytics(AnalyticsSettings settings);

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> then) override;
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name,
                  const std::vector<AnalyticsParameter>& parameters) override;

private:
    AnalyticsSettings settings_;
    TaskWorker worker_{"analytics"};
};

}  // namespace platform
