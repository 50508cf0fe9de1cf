/*
 * Turns the flat name/value list into typed analytics parameters, so numbers reach the SDK as
 * numbers. A list that fails IsWellFormed costs only the parameters: the event still goes out
 * under its name.
 */
#include "telemetry/FirebaseLogger.h"

#include <vector>

#include "platform/vendor/AnalyticsSdk.h"

void FirebaseLogger::Log(const std::string& eventName, const OptionalParams& parameters) {
    auto& sdk = platform::AnalyticsSdk::Get();
    if (!IsWellFormed(parameters)) {
        sdk.LogEvent(eventName);
        return;
    }
    std::vector<platform::AnalyticsParameter> out;
    out.reserve(parameters->size() / 2);
    for (size_t i = 0; i + 1 < parameters->size(); i += 2) {
        std::string name = (*parameters)[i].Text();
        const auto& v = (*parameters)[i + 1].value();
        // Integers widen to int64_t and floats to double, so an int32_t 7 is sent as a 64-bit 7;
        // other types fall through to text.
        if (auto* i32 = std::get_if<int32_t>(&v)) {
            out.emplace_back(name, static_cast<int64_t>(*i32));
        } else if (auto* i64 = std::get_if<int64_t>(&v)) {
            out.emplace_back(name, *i64);
        } else if (auto* f = std::get_if<float>(&v)) {
            out.emplace_back(name, static_cast<double>(*f));
        } else if (auto* d = std::get_if<double>(&v)) {
            out.emplace_back(name, *d);
        } else {
            out.emplace_back(name, (*parameters)[i + 1].Text());
        }
    }
    sdk.LogEvent(eventName, out);
}
