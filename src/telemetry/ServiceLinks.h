#pragma once
#include <memory>
#include <string>

namespace Ostrel {

// What the telemetry facade asks of the analytics and attribution services: to start, and to
// hear of ad shows. The services (services/) connect themselves at boot, so telemetry never
// includes them.
class IServiceLinks {
public:
    virtual ~IServiceLinks() = default;
    // The attribution service, then analytics.
    virtual void StartServices() = 0;
    virtual void LogAnalytics(const std::string& eventName) = 0;
    virtual void InterstitialShown() = 0;
    virtual void RewardedShown() = 0;
    virtual void RewardedCompleted() = 0;
};

void ConnectServices(std::shared_ptr<IServiceLinks> links);

}  // namespace Ostrel
