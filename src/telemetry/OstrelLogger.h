#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/SingleRef.h"
#include "telemetry/ILogger.h"

// Fans every telemetry event out to the loggers on its own object, in component order.
class OstrelLogger : public platform::Component {
public:
    static inline platform::SingleRef<OstrelLogger> Instance;

    void Log(const std::string& eventName, const OptionalParams& parameters);
    void LogAdRevenue(const std::string& source, double revenue, const std::string& currencyCode,
                      const OptionalParams& otherParameters);
    void LogIAP(const std::string& productId, double revenue, const std::string& currencyCode,
                const std::optional<std::string>& receipt, const OptionalParams& otherParameters);
    // Appends a logger (no test for duplicates). The caller keeps it alive while it is listed.
    void AddLogger(ILogger* logger);
    // A development aid: one sample call of each kind.
    void Test();

    size_t LoggerCount() const { return loggers.size(); }

    void OnCreate() override;

private:
    struct Entry {
        ILogger* logger;
        // The component behind it, so a destroyed one is skipped; none for a plain logger.
        platform::ObjectId component;
    };
    template <class F>
    void ForEach(F&& call);

    std::vector<Entry> loggers;
};
