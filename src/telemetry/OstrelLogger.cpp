/*
 * Passes each event to a list of loggers, filled from the components of its own object when it is
 * created and extended through AddLogger. The event methods differ only in the call they hand to
 * ForEach, which walks the list in order and skips entries whose component has been destroyed.
 */
#include "telemetry/OstrelLogger.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "telemetry/ServerLogger.h"

void OstrelLogger::OnCreate() {
    Instance = this;
    platform::World::Current().KeepAcrossScenes(&gameObject());
    // This class does not derive from ILogger, so the scan does not list it and an event cannot
    // loop back here.
    for (const auto& c : gameObject().components()) {
        if (auto* logger = dynamic_cast<ILogger*>(c.get())) {
            loggers.push_back({logger, c->Id()});
        }
    }
}

void OstrelLogger::AddLogger(ILogger* logger) {
    auto* component = dynamic_cast<platform::Component*>(logger);
    // A logger that is no component gets an empty id, which ForEach does not look up, so it is
    // called for as long as it is listed.
    loggers.push_back({logger, component ? component->Id() : platform::ObjectId{}});
}

template <class F>
void OstrelLogger::ForEach(F&& call) {
    // A failing logger ends the fan-out and reaches the caller; that is intended.
    for (size_t i = 0; i < loggers.size(); ++i) {
        // Copied, and walked by index, because a logger may call AddLogger from inside the call:
        // the vector can then move its storage, and the new entry still gets the current event.
        Entry e = loggers[i];
        if (e.component && !platform::Object::LookUp(e.component)) {
            continue;
        }
        call(*e.logger);
    }
}

void OstrelLogger::Log(const std::string& eventName, const OptionalParams& parameters) {
    ForEach([&](ILogger& l) { l.Log(eventName, parameters); });
}

void OstrelLogger::LogAdRevenue(const std::string& source, double revenue,
                                const std::string& currencyCode,
                                const OptionalParams& otherParameters) {
    ForEach([&](ILogger& l) { l.LogAdRevenue(source, revenue, currencyCode, otherParameters); });
}

void OstrelLogger::LogIAP(const std::string& productId, double revenue,
                          const std::string& currencyCode,
                          const std::optional<std::string>& receipt,
                          const OptionalParams& otherParameters) {
    ForEach(
        [&](ILogger& l) { l.LogIAP(productId, revenue, currencyCode, receipt, otherParameters); });
}

void OstrelLogger::Test() {
    LogAdRevenue("applovin_max_sdk", 0.0125, "USD", LogParams{"placement", "test"});
    Log("play_start", LogParams{"level", 1, "mode", 0});
    if (ServerLogger* server = ServerLogger::Instance) {
        server->UpdateProperty(LogParams{"nickname", "tester"});
        server->GetLeaderBoard(1, 0, 10, std::vector<std::string>{"nickname"});
        server->GetRangeBoard(1, 0.0, true, 100.0, false, 0, 10, std::vector<std::string>{});
        server->GetUserInfo(std::string("me"), std::vector<std::string>{"nickname"});
    }
}
