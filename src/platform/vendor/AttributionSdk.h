/*
 * Declares the interface for reporting events and ad revenue to an attribution service, along with
 * the plain records it takes. A caller passes an AttributionConfig to Start, then fills one record
 * per event or ad payment and hands it to the matching Track call. The records only collect
 * values; nothing is sent by filling them in. The static functions manage the shared SDK object.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

enum class AttributionEnvironment { Sandbox, Production };
enum class AttributionLogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };
const char* AttributionEnvironmentName(AttributionEnvironment environment);
const char* AttributionLogLevelName(AttributionLogLevel level);

struct AttributionConfig {
    AttributionConfig(std::string appToken_, AttributionEnvironment environment_)
        : appToken(std::move(appToken_)), environment(environment_) {}
    // Changes this record only, so call it before handing the config to Start.
    void SetLogLevel(AttributionLogLevel level) { logLevel = level; }

    std::string appToken;
    AttributionEnvironment environment;
    AttributionLogLevel logLevel = AttributionLogLevel::Info;
};

using CallbackParameters = std::vector<std::pair<std::string, std::string>>;

struct AttributionEvent {
    explicit AttributionEvent(std::string eventToken_) : eventToken(std::move(eventToken_)) {}
    // Amount and currency are set together so that neither is given alone; a second call replaces
    // both.
    void SetRevenue(double amount, std::string currency_) {
        revenue = amount;
        currency = std::move(currency_);
    }
    void SetTransactionId(std::string id) { transactionId = std::move(id); }
    // Keys are not checked for duplicates: adding the same key twice keeps both pairs, in the
    // order added.
    void AddCallbackParameter(std::string key, std::string value) {
        callbackParameters.emplace_back(std::move(key), std::move(value));
    }

    std::string eventToken;
    // Unset means the event carries no revenue, which differs from a revenue of 0.
    std::optional<double> revenue;
    std::string currency;
    std::string transactionId;
    CallbackParameters callbackParameters;
};

// The source is required; the network, unit and placement stay empty strings unless set.
struct AttributionAdRevenue {
    explicit AttributionAdRevenue(std::string source_) : source(std::move(source_)) {}
    void SetRevenue(double amount, std::string currency_) {
        revenue = amount;
        currency = std::move(currency_);
    }
    void SetAdRevenueNetwork(std::string v) { adRevenueNetwork = std::move(v); }
    void SetAdRevenueUnit(std::string v) { adRevenueUnit = std::move(v); }
    void SetAdRevenuePlacement(std::string v) { adRevenuePlacement = std::move(v); }
    void AddCallbackParameter(std::string key, std::string value) {
        callbackParameters.emplace_back(std::move(key), std::move(value));
    }

    std::string source;
    std::optional<double> revenue;
    std::string currency;
    std::string adRevenueNetwork;
    std::string adRevenueUnit;
    std::string adRevenuePlacement;
    CallbackParameters callbackParameters;
};

// The attribution SDK. Main thread.
class AttributionSdk {
public:
    virtual ~AttributionSdk() = default;

    virtual void Start(const AttributionConfig& config) = 0;
    virtual bool IsStarted() const = 0;
    virtual void TrackEvent(const AttributionEvent& event) = 0;
    virtual void TrackAdRevenue(const AttributionAdRevenue& adRevenue) = 0;
    // The device id; none before Start.
    virtual std::optional<std::string> GetAdid() const = 0;

    static AttributionSdk& Get();
    // The returned pointer shares ownership, so its holder keeps that SDK object alive even after
    // Set or Reset. A reference from Get gives no such hold.
    static std::shared_ptr<AttributionSdk> Shared();
    static void Set(std::shared_ptr<AttributionSdk> sdk);
    static void Reset();
};

}  // namespace platform
