/*
 * Declares a telemetry sink that forwards plain events only; ad revenue and purchase calls are
 * accepted and do nothing.
 */
#pragma once
#include <optional>
#include <string>

#include "platform/Component.h"
#include "telemetry/ILogger.h"

// Sends every event to the analytics SDK with typed parameters.
class FirebaseLogger : public platform::Component, public ILogger {
public:
    void Log(const std::string& eventName, const OptionalParams& parameters) override;
    // The empty overrides are needed because ILogger declares these functions pure virtual.
    void LogAdRevenue(const std::string&, double, const std::string&,
                      const OptionalParams&) override {}
    void LogIAP(const std::string&, double, const std::string&, const std::optional<std::string>&,
                const OptionalParams&) override {}
};
