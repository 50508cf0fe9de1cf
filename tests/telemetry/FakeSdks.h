/*
 * Replaces the analytics and attribution SDKs with recorders that keep each payload in a list of
 * its own kind and add a short tag to one shared trace. FakeSdks makes the trace, gives it to both
 * recorders and installs them process-wide until it is destroyed. Tests read the lists for content
 * and the trace for the order of calls across the two SDKs.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/vendor/AnalyticsSdk.h"
#include "platform/vendor/AttributionSdk.h"

// Vendor SDK edges for unit tests; both write into one ordered trace as well.
struct SdkTrace {
    std::vector<std::string> calls;
};

class RecordingAnalytics : public platform::AnalyticsSdk {
public:
    explicit RecordingAnalytics(std::shared_ptr<SdkTrace> t) : trace(std::move(t)) {}
    // Drops the callback, so code that waits for a dependency status gets none from this recorder.
    void CheckAndFixDependenciesAsync(std::function<void(platform::DependencyStatus)>) override {}
    // Forwards to the other overload, so an event without parameters is recorded and traced the
    // same way.
    void LogEvent(const std::string& name) override { LogEvent(name, {}); }
    void LogEvent(const std::string& name,
                  const std::vector<platform::AnalyticsParameter>& parameters) override {
        events.push_back({name, parameters});
        trace->calls.push_back("analytics:" + name);
    }
    struct Event {
        std::string name;
        std::vector<platform::AnalyticsParameter> parameters;
    };
    std::vector<Event> events;
    std::shared_ptr<SdkTrace> trace;
};

class RecordingAttribution : public platform::AttributionSdk {
public:
    explicit RecordingAttribution(std::shared_ptr<SdkTrace> t) : trace(std::move(t)) {}
    void Start(const platform::AttributionConfig&) override { started = true; }
    bool IsStarted() const override { return started; }
    void TrackEvent(const platform::AttributionEvent& e) override {
        events.push_back(e);
        trace->calls.push_back("attribution:" + e.eventToken);
    }
    void TrackAdRevenue(const platform::AttributionAdRevenue& r) override {
        revenues.push_back(r);
        // Tagged by source under its own prefix, which keeps revenue apart from events tagged by
        // token.
        trace->calls.push_back("revenue:" + r.source);
    }
    std::optional<std::string> GetAdid() const override { return adid; }

    bool started = false;
    std::optional<std::string> adid;
    std::vector<platform::AttributionEvent> events;
    std::vector<platform::AttributionAdRevenue> revenues;
    std::shared_ptr<SdkTrace> trace;
};

struct FakeSdks {
    FakeSdks()
        : trace(std::make_shared<SdkTrace>()),
          analytics(std::make_shared<RecordingAnalytics>(trace)),
          attribution(std::make_shared<RecordingAttribution>(trace)) {
        platform::AnalyticsSdk::Set(analytics);
        platform::AttributionSdk::Set(attribution);
    }
    ~FakeSdks() {
        platform::AnalyticsSdk::Reset();
        platform::AttributionSdk::Reset();
    }
    // Must stay declared before the recorders: members are initialised in declaration order, and
    // both constructors take the trace.
    std::shared_ptr<SdkTrace> trace;
    std::shared_ptr<RecordingAnalytics> analytics;
    std::shared_ptr<RecordingAttribution> attribution;
};
