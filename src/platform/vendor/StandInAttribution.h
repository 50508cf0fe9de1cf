#pragma once
#include <optional>

#include "platform/vendor/AttributionSdk.h"

namespace platform {

// The local attribution SDK: start, events and ad revenue become journal rows (service
// "attribution"). The device id is made at the first start ever and kept in the settings store.
class StandInAttribution : public AttributionSdk {
public:
    static constexpr const char* kAdidKey = "attribution.adid";

    void Start(const AttributionConfig& config) override;
    bool IsStarted() const override { return config_.has_value(); }
    void TrackEvent(const AttributionEvent& event) override;
    void TrackAdRevenue(const AttributionAdRevenue& adRevenue) override;
    std::optional<std::string> GetAdid() const override;

private:
    std::optional<AttributionConfig> config_;
    std::string adid_;
};

}  // namespace platform
