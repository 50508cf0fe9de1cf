/*
 * Passes telemetry on to the attribution SDK. OnCreate fills the token map from the config, and
 * Log and LogIAP look their event up in it, so it has to run before them. An event without a token
 * is dropped silently. LogAdRevenue does not use the map, so ad revenue goes out even when no
 * tokens are configured.
 */
#include "telemetry/AdjustLogger.h"

#include "platform/Config.h"
#include "platform/Log.h"
#include "platform/vendor/AttributionSdk.h"

namespace {
template <class Record>
void AddPairs(Record& record, const OptionalParams& list) {
    // This check comes before the list is dereferenced; a rejected list adds no parameters, but
    // the record itself is still sent.
    if (!IsWellFormed(list)) {
        return;
    }
    // Keys sit at even indexes with their values right after: four entries give the pairs (0, 1)
    // and (2, 3). Testing i + 1 also keeps an empty list from wrapping the unsigned size.
    for (size_t i = 0; i + 1 < list->size(); i += 2) {
        record.AddCallbackParameter((*list)[i].Text(), (*list)[i + 1].Text());
    }
}
}  // namespace

void AdjustLogger::OnCreate() {
    Instance = this;
    platform::Json map = platform::Config::Get("attribution.eventToTokens");
    if (map.is_null()) {
        return;
    }
    if (!map.is_object()) {
        platform::Log::Error(platform::Config::Source() +
                             ": attribution.eventToTokens must map event names to tokens");
        return;
    }
    for (const auto& [event, token] : map.items()) {
        if (token.is_string()) {
            eventToTokens[event] = token.get<std::string>();
        } else {
            // A bad entry costs only its own event; the loop goes on to load the others.
            platform::Log::Error(platform::Config::Source() + ": attribution.eventToTokens." +
                                 event + " must be a token text");
        }
    }
}

void AdjustLogger::Log(const std::string& eventName, const OptionalParams& parameters) {
    auto it = eventToTokens.find(eventName);
    if (it == eventToTokens.end()) {
        return;
    }
    platform::AttributionEvent event(it->second);
    AddPairs(event, parameters);
    platform::AttributionSdk::Get().TrackEvent(event);
}

void AdjustLogger::LogAdRevenue(const std::string& source, double revenue,
                                const std::string& currencyCode,
                                const OptionalParams& otherParameters) {
    platform::AttributionAdRevenue record(source);
    record.SetRevenue(revenue, currencyCode);
    AddPairs(record, otherParameters);
    platform::AttributionSdk::Get().TrackAdRevenue(record);
}

void AdjustLogger::LogIAP(const std::string& productId, double revenue,
                          const std::string& currencyCode, const std::optional<std::string>&,
                          const OptionalParams& otherParameters) {
    // All purchases share one token, so the product is told apart by the product_id parameter. The
    // receipt is left unnamed because it is not sent.
    auto it = eventToTokens.find(IN_APP_PURCHASE);
    if (it == eventToTokens.end()) {
        return;
    }
    platform::AttributionEvent event(it->second);
    event.AddCallbackParameter("product_id", productId);
    AddPairs(event, otherParameters);
    event.SetRevenue(revenue, currencyCode);
    platform::AttributionSdk::Get().TrackEvent(event);
}
