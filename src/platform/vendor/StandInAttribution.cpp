/*
 * Attribution calls become journal rows once Start has accepted a configuration. Start also
 * settles the device id, reusing the one in the settings store or making and saving a new one.
 * config_ serves as the started flag: tracking calls made before it is set are logged and dropped,
 * not queued.
 */
#include "platform/vendor/StandInAttribution.h"

#include <random>
#include <utility>

#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/store/Journal.h"
#include "platform/store/SettingsStore.h"
#include "platform/vendor/SdkSlot.h"

namespace platform {
namespace {
SdkSlot<AttributionSdk>& Slot() {
    static SdkSlot<AttributionSdk> slot([] { return std::make_shared<StandInAttribution>(); });
    return slot;
}

// 32 lowercase hex digits, the form of the real device ids.
std::string MakeAdid() {
    // Two draws from the random device are joined into one 64-bit seed.
    std::random_device rd;
    std::mt19937_64 rng((static_cast<uint64_t>(rd()) << 32) ^ rd());
    static const char* hex = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) {
        // The low four bits pick a digit from 0 to 15, so 10 gives 'a'; 32 digits make 128 bits.
        id += hex[rng() & 15];
    }
    return id;
}

// Turns the list into a JSON object, so a repeated key keeps only its last value.
Json Params(const CallbackParameters& list) {
    Json out = Json::object();
    for (const auto& [k, v] : list) {
        out[k] = v;
    }
    return out;
}
}  // namespace

// Any value other than Production is reported as sandbox.
const char* AttributionEnvironmentName(AttributionEnvironment environment) {
    return environment == AttributionEnvironment::Production ? "production" : "sandbox";
}

// Indexed by the enum's number, so 3 gives "warn"; level must lie in 0 to 6 and the order must
// follow the enum.
const char* AttributionLogLevelName(AttributionLogLevel level) {
    static const char* names[] = {"verbose", "debug",  "info",    "warn",
                                  "error",   "assert", "suppress"};
    return names[static_cast<int>(level)];
}

AttributionSdk& AttributionSdk::Get() {
    return *Slot().Shared();
}
std::shared_ptr<AttributionSdk> AttributionSdk::Shared() {
    return Slot().Shared();
}
void AttributionSdk::Set(std::shared_ptr<AttributionSdk> sdk) {
    Slot().Set(std::move(sdk));
}
void AttributionSdk::Reset() {
    Slot().Set(nullptr);
}

// A rejected start leaves config_ unset, so a later call with a token can still succeed; after a
// successful one the configuration is fixed.
void StandInAttribution::Start(const AttributionConfig& config) {
    if (config_) {
        Log::Error("attribution: already started; the second start is ignored");
        return;
    }
    if (config.appToken.empty()) {
        Log::Error("attribution: no app token; the SDK is not started");
        return;
    }
    auto& store = SettingsStore::Main();
    adid_ = store.GetString(kAdidKey);
    if (adid_.empty()) {
        adid_ = MakeAdid();
        store.SetString(kAdidKey, adid_);
        // Saved at once, so that later runs find the same id.
        store.Save();
    }
    // Set only after the id is settled, so GetAdid can't report a started SDK without one.
    config_ = config;
    Journal::Main().Append("attribution", "start",
                           Json{{"appToken", config.appToken},
                                {"environment", AttributionEnvironmentName(config.environment)},
                                {"logLevel", AttributionLogLevelName(config.logLevel)},
                                {"adid", adid_}});
}

void StandInAttribution::TrackEvent(const AttributionEvent& event) {
    if (!config_) {
        Log::Error("attribution: event " + event.eventToken + " before start is dropped");
        return;
    }
    if (event.eventToken.empty()) {
        Log::Error("attribution: an event without a token is dropped (attribution.eventTokens)");
        return;
    }
    Json row = Json::object();
    row["eventToken"] = event.eventToken;
    // Tests presence, not size: a revenue of 0 is still written. The currency is left out when
    // there is no revenue.
    if (event.revenue) {
        row["revenue"] = *event.revenue;
        row["currency"] = event.currency;
    }
    if (!event.transactionId.empty()) {
        row["transactionId"] = event.transactionId;
    }
    row["callbackParameters"] = Params(event.callbackParameters);
    Journal::Main().Append("attribution", "event", std::move(row));
}

// Follows the same start rule as TrackEvent, but source, network, unit and placement are written
// even when empty.
void StandInAttribution::TrackAdRevenue(const AttributionAdRevenue& r) {
    if (!config_) {
        Log::Error("attribution: ad revenue before start is dropped");
        return;
    }
    Json row = Json::object();
    row["source"] = r.source;
    if (r.revenue) {
        row["revenue"] = *r.revenue;
        row["currency"] = r.currency;
    }
    row["network"] = r.adRevenueNetwork;
    row["adUnit"] = r.adRevenueUnit;
    row["placement"] = r.adRevenuePlacement;
    row["callbackParameters"] = Params(r.callbackParameters);
    Journal::Main().Append("attribution", "ad_revenue", std::move(row));
}

// Gives nullopt before Start, even if an earlier run stored an id.
std::optional<std::string> StandInAttribution::GetAdid() const {
    if (!config_) {
        return std::nullopt;
    }
    return adid_;
}

}  // namespace platform
