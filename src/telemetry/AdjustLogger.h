/*
 * Declares the logger that turns telemetry calls into attribution SDK records, with a token table
 * filled at creation and read on each event or purchase.
 */
#pragma once
#include <map>
#include <optional>
#include <string>

#include "platform/Component.h"
#include "platform/SingleRef.h"
#include "telemetry/ILogger.h"

// Sends the events that have an attribution token to the attribution SDK.
class AdjustLogger : public platform::Component, public ILogger {
public:
    // The key LogIAP looks up in eventToTokens; purchases are sent only if the deployment maps
    // this exact name.
    static constexpr const char* IN_APP_PURCHASE = "in_app_purchase";
    static inline platform::SingleRef<AdjustLogger> Instance;

    // Event name -> token; from the deployment's "attribution.eventToTokens".
    std::map<std::string, std::string> eventToTokens;

    // Does nothing for an event name that has no token.
    void Log(const std::string& eventName, const OptionalParams& parameters) override;
    void LogAdRevenue(const std::string& source, double revenue, const std::string& currencyCode,
                      const OptionalParams& otherParameters) override;
    void LogIAP(const std::string& productId, double revenue, const std::string& currencyCode,
                const std::optional<std::string>& receipt,
                const OptionalParams& otherParameters) override;

    void OnCreate() override;
};
