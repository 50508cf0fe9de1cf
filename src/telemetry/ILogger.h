/*
 * Gives the loggers one interface, so a caller can report events, ad revenue and purchases without
 * knowing which SDK receives them.
 */
#pragma once
#include <optional>
#include <string>

#include "telemetry/LogValue.h"

// A sink of the game's telemetry events.
class ILogger {
public:
    // Virtual so that deleting a logger through an ILogger pointer runs the derived destructor.
    virtual ~ILogger() = default;
    virtual void Log(const std::string& eventName, const OptionalParams& parameters) = 0;
    virtual void LogAdRevenue(const std::string& source, double revenue,
                              const std::string& currencyCode,
                              const OptionalParams& otherParameters) = 0;
    virtual void LogIAP(const std::string& productId, double revenue,
                        const std::string& currencyCode, const std::optional<std::string>& receipt,
                        const OptionalParams& otherParameters) = 0;
};
