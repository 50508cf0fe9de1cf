/*
 * Checks how one game event fans out from OstrelLogger to the server, attribution and analytics
 * loggers, and what each of them passes on. The fixture builds the loggers in code on an empty
 * host, with fake SDKs and a fake socket that record what reaches them. Tests then log through
 * OstrelSdk, through OstrelLogger or on one logger directly, and compare the recordings.
 * Configuration and fakes have to be in place before the telemetry object is made. The last two
 * tests build that object differently: one from a scene file, one without a server connection.
 */
#include <gtest/gtest.h>

#include "FakeSdks.h"
#include "FakeSocketManager.h"
#include "TelemetryObject.h"
#include "platform/Config.h"
#include "services/FirebaseManager.h"
#include "support/TestHost.h"
#include "telemetry/AdjustLogger.h"
#include "telemetry/FirebaseLogger.h"
#include "telemetry/OstrelLogger.h"
#include "telemetry/OstrelSdk.h"
#include "telemetry/ServerLogger.h"

using namespace Ostrel;
using platform::Json;

namespace {
// Records what reaches it; can fail on demand.
class ProbeLogger : public ILogger {
public:
    // The count is of list elements, not of pairs: three name and value pairs give 6, and a
    // missing list gives 0. The call is recorded before the throw, so a failing probe still shows
    // that it was reached.
    void Log(const std::string& name, const OptionalParams& p) override {
        calls.push_back(name + "/" + std::to_string(p ? p->size() : 0));
        if (fail)
            throw std::runtime_error("probe failed");
    }
    void LogAdRevenue(const std::string& s, double, const std::string&,
                      const OptionalParams&) override {
        calls.push_back("revenue/" + s);
    }
    void LogIAP(const std::string& id, double, const std::string&,
                const std::optional<std::string>&, const OptionalParams&) override {
        calls.push_back("iap/" + id);
    }
    std::vector<std::string> calls;
    bool fail = false;
};

class LoggersTest : public HostTest {
protected:
    // The token map goes into the config and the fakes are installed before the components are
    // made. net.last() needs at least one connection, so this works only when making ServerLogger
    // has created one.
    void Start(const Json& eventToTokens = Json::object()) {
        StartEmpty();
        Json root = platform::Config::Root();
        root["attribution"]["eventToTokens"] = eventToTokens;
        platform::Config::Set(root);
        sdks = std::make_unique<FakeSdks>();
        go = MakeObject<OstrelLogger, ServerLogger, AdjustLogger, FirebaseLogger>("Telemetry");
        socket = &net.last();
    }
    // The base teardown runs first, so the fake SDKs are still there while it runs.
    void TearDown() override {
        HostTest::TearDown();
        sdks.reset();
    }
    // The texts keep the order of the members, so comparing them checks order as well as values.
    std::vector<std::string> ServerLogs() {
        std::vector<std::string> out;
        for (const auto& s : socket->SentOf("log"))
            out.push_back(platform::ToCompactText(s.args[0]));
        return out;
    }
    // Built with the fixture, so its socket factory is in place before a test makes a
    // ServerLogger. Declared before sdks, it is also destroyed after it.
    FakeNetwork net;
    std::unique_ptr<FakeSdks> sdks;
    platform::GameObject* go = nullptr;
    // Not owned: the fake lives in net.made.
    FakeSocketManager* socket = nullptr;
};

// Puts the held type in front of the value, so that the integer 12 and the text "12" compare as
// different. Doubles print with six decimals: 0.5 becomes "double 0.500000".
std::string Describe(const platform::AnalyticsParameter& p) {
    struct V {
        std::string operator()(int64_t v) const { return "int " + std::to_string(v); }
        std::string operator()(double v) const { return "double " + std::to_string(v); }
        std::string operator()(const std::string& v) const { return "text " + v; }
    };
    return p.name + "=" + std::visit(V{}, p.value);
}
}  // namespace

// These names go out as they are in the "state" and "type" members of the logs, so renaming an
// enumerator changes what the receivers get.
TEST(EnumeratorText, IsTheNameAsSent) {
    EXPECT_EQ(ToText(GameLoggerLevelPlayState::WIN), "WIN");
    EXPECT_EQ(ToText(GameLoggerAdsType::REWARDED_INTER), "REWARDED_INTER");
    EXPECT_EQ(ToText(GameLoggerAdsType::OPEN_ADS), "OPEN_ADS");
    EXPECT_EQ(ToText(GameLoggerAdsState::COMPLETE), "COMPLETE");
}

TEST_F(LoggersTest, CollectsTheLoggersOfItsObjectInOrderAndFansOut) {
    Start();
    // The server, Adjust and Firebase loggers; OstrelLogger does not count itself.
    EXPECT_EQ(OstrelLogger::Instance->LoggerCount(), 3u);
    ProbeLogger probe;
    OstrelLogger::Instance->AddLogger(&probe);
    OstrelSdk::LogPlay(0, 12, GameLoggerLevelPlayState::WIN);
    EXPECT_EQ(ServerLogs(), std::vector<std::string>{
                                R"({"level":"12","mode":"0","state":"WIN","event":"log_play"})"});
    ASSERT_EQ(sdks->analytics->events.size(), 1u);
    const auto& e = sdks->analytics->events[0];
    EXPECT_EQ(e.name, "log_play");
    std::vector<std::string> params;
    for (const auto& p : e.parameters)
        params.push_back(Describe(p));
    // Analytics gets level and mode as integers, while the server log above has the same values as
    // text.
    EXPECT_EQ(params, (std::vector<std::string>{"level=int 12", "mode=int 0", "state=text WIN"}));
    EXPECT_TRUE(sdks->attribution->events.empty());  // no tokens authored
    EXPECT_EQ(probe.calls, std::vector<std::string>{"log_play/6"});
    EXPECT_TRUE(platform::Log::Contains("Log_play"));

    OstrelLogger::Instance->LogAdRevenue("max", 0.5, "USD", std::nullopt);
    OstrelLogger::Instance->LogIAP("gems", 1, "USD", std::nullopt, std::nullopt);
    EXPECT_EQ(probe.calls.back(), "iap/gems");
    // The ad revenue arrives although no event tokens are configured.
    EXPECT_EQ(sdks->attribution->revenues.size(), 1u);
    EXPECT_EQ(sdks->analytics->events.size(), 1u);  // FirebaseLogger ignores both
    // One log each for the play, the ad revenue and the purchase.
    EXPECT_EQ(ServerLogs().size(), 3u);
}

TEST_F(LoggersTest, AFailingLoggerEndsTheFanOutAndReachesTheCaller) {
    Start();
    ProbeLogger failing;
    failing.fail = true;
    ProbeLogger after;
    OstrelLogger::Instance->AddLogger(&failing);
    OstrelLogger::Instance->AddLogger(&after);
    // Loggers are called in the order they were added, and the exception is not caught on the way.
    // The second probe is therefore never reached.
    EXPECT_THROW(OstrelSdk::LogPlay(0, 1, GameLoggerLevelPlayState::PLAY), std::runtime_error);
    EXPECT_TRUE(after.calls.empty());
    // The game's own log line is written only after the whole fan-out has succeeded; the test
    // before this one finds it.
    EXPECT_FALSE(platform::Log::Contains("Log_play"));
}

TEST_F(LoggersTest, AdReportsCarryEveryMemberAsText) {
    Start();
    // The leading space is deliberate input: the expected text below still has it, so the place
    // name is passed on untrimmed.
    OstrelSdk::LogAds(GameLoggerAdsType::REWARDED, 0, 5, GameLoggerAdsState::COMPLETE,
                      " Reward Hint");
    OstrelSdk::LogAds(GameLoggerAdsType::INTERSTITIAL, 0, 6, GameLoggerAdsState::SHOW,
                      "inter_endgame");
    EXPECT_EQ(
        ServerLogs(),
        (std::vector<std::string>{
            R"({"level":"5","mode":"0","type":"REWARDED","state":"COMPLETE","where":" Reward Hint","event":"log_ads"})",
            R"({"level":"6","mode":"0","type":"INTERSTITIAL","state":"SHOW","where":"inter_endgame","event":"log_ads"})"}));
    EXPECT_TRUE(platform::Log::Contains("LogAds"));
}

TEST_F(LoggersTest, AdjustSinkTracksMappedEventsOnly) {
    // Maps event names to attribution tokens. log_play is left out, so the play logged below must
    // add nothing to the picked events.
    Start({{"log_ads", "ads001"}, {"odd", "odd001"}, {"in_app_purchase", "iap001"}});
    OstrelSdk::LogAds(GameLoggerAdsType::REWARDED, 0, 5, GameLoggerAdsState::SHOW, "Reward Hint");
    OstrelSdk::LogPlay(0, 3, GameLoggerLevelPlayState::PLAY);  // not mapped
    auto* adjust = go->GetComponent<AdjustLogger>();
    // Five elements leave "c" without a value. The event is still tracked, but with no callback
    // parameters at all, not even the complete pairs.
    adjust->Log("odd", LogParams{"a", 1, "b", 2, "c"});
    adjust->LogIAP("gems", 1.5, "EUR", std::string("r"), LogParams{"k", "v"});
    auto& events = sdks->attribution->events;
    // Side calls of LogAds may add the wrapper's own events; pick ours by token.
    std::vector<const platform::AttributionEvent*> ours;
    // The pointers are taken after the last logging call, since a growing container could move its
    // elements.
    for (const auto& e : events) {
        if (e.eventToken == "ads001" || e.eventToken == "odd001" || e.eventToken == "iap001") {
            ours.push_back(&e);
        }
    }
    ASSERT_EQ(ours.size(), 3u);
    EXPECT_EQ(ours[0]->callbackParameters,
              (platform::CallbackParameters{{"level", "5"},
                                            {"mode", "0"},
                                            {"type", "REWARDED"},
                                            {"state", "SHOW"},
                                            {"where", "Reward Hint"}}));
    EXPECT_TRUE(ours[1]->callbackParameters.empty());
    // The product id comes ahead of the caller's own pairs. Revenue and currency travel in fields
    // of their own, and the receipt "r" does not appear among the parameters.
    EXPECT_EQ(ours[2]->callbackParameters,
              (platform::CallbackParameters{{"product_id", "gems"}, {"k", "v"}}));
    EXPECT_EQ(ours[2]->revenue, 1.5);
    EXPECT_EQ(ours[2]->currency, "EUR");
}

TEST_F(LoggersTest, FirebaseSinkTypesItsParameters) {
    Start();
    auto* firebase = go->GetComponent<FirebaseLogger>();
    // One value of each supported kind: the float is widened to a double, the bool becomes the
    // text "True", and 1 << 40 is too big for 32 bits, so a narrowing conversion would show.
    firebase->Log("typed", LogParams{"level", 3, "ratio", 0.5f, "ok", true, "big", int64_t{1} << 40,
                                     "d", 2.25, "t", "x"});
    firebase->Log("odd", LogParams{"level", 3, "x"});
    firebase->Log("none", std::nullopt);
    auto& events = sdks->analytics->events;
    ASSERT_EQ(events.size(), 3u);
    std::vector<std::string> params;
    for (const auto& p : events[0].parameters)
        params.push_back(Describe(p));
    EXPECT_EQ(params,
              (std::vector<std::string>{"level=int 3", "ratio=double 0.500000", "ok=text True",
                                        "big=int 1099511627776", "d=double 2.250000", "t=text x"}));
    // An odd list loses its parameters but the event still goes out, unlike in ServerLogger, which
    // sends nothing for such a list.
    EXPECT_TRUE(events[1].parameters.empty());
    EXPECT_TRUE(events[2].parameters.empty());
}

TEST_F(LoggersTest, AdReportsMakeTheirSideCallsInOrder) {
    Start();
    FirebaseManager::firebaseInitialized = true;
    // The calls come from one trace shared by the analytics and attribution fakes, so a case also
    // fixes the order between the two SDKs. Combinations with only "analytics:log_ads" must cause
    // no side call.
    struct Case {
        GameLoggerAdsType type;
        GameLoggerAdsState state;
        std::vector<std::string> calls;
    };
    using T = GameLoggerAdsType;
    using S = GameLoggerAdsState;
    // FirebaseLogger's own "log_ads" comes first: it is part of the fan-out.
    const Case cases[] = {
        {T::INTERSTITIAL,
         S::SHOW,
         {"analytics:log_ads", "analytics:ad_show_interstitial", "attribution:q1nt3r"}},
        {T::REWARDED,
         S::SHOW,
         {"analytics:log_ads", "analytics:ad_show_rewarded", "attribution:q2rwsh"}},
        {T::REWARDED,
         S::COMPLETE,
         {"analytics:log_ads", "analytics:ad_complete_rewarded", "attribution:q3rwcp"}},
        {T::OPEN_ADS, S::SHOW, {"analytics:log_ads", "analytics:ad_show_open_ads"}},
        {T::REWARDED_INTER, S::SHOW, {"analytics:log_ads"}},
        {T::INTERSTITIAL, S::COMPLETE, {"analytics:log_ads"}},
        {T::REWARDED, S::FAIL, {"analytics:log_ads"}},
    };
    for (const auto& c : cases) {
        // Without this, a case would also see the calls of the cases before it.
        sdks->trace->calls.clear();
        OstrelSdk::LogAds(c.type, 0, 5, c.state, "Reward Hint");
        EXPECT_EQ(sdks->trace->calls, c.calls) << ToText(c.type) << " " << ToText(c.state);
    }
    // The flag is static, so it is put back by hand. A failed EXPECT_EQ does not leave the loop,
    // so this line is still reached.
    FirebaseManager::firebaseInitialized = false;
}

TEST_F(LoggersTest, InitHandsTheVersionToTheServerLoggerAndStartsTheServices) {
    Start();
    // Comes after Start because the version is handed to a ServerLogger that already exists.
    OstrelSdk::Init(17);
    EXPECT_EQ(ServerLogger::Instance->appVersion, 17);
    EXPECT_TRUE(sdks->attribution->started);
}

TEST_F(LoggersTest, TheTelemetryObjectAsAuthoredInAScene) {
    // Has to exist before StartGame, which loads "Boot" from the current assets folder.
    TempAssets assets;
    // The authored appId of 9 differs from the expected 1, so the check below can tell which
    // source was used.
    assets.Write("scenes/Boot.json", R"({"objects":[{"name":"Telemetry","components":[
        {"type":"OstrelLogger"},
        {"type":"ServerLogger","appId":9,"userProperties":["nick"]},
        {"type":"AdjustLogger"},
        {"type":"FirebaseLogger"}]}]})");
    StartGame("Boot");
    ASSERT_NE(OstrelLogger::Instance, nullptr);
    EXPECT_EQ(OstrelLogger::Instance->LoggerCount(), 3u);
    ASSERT_NE(ServerLogger::Instance, nullptr);
    // The deployment config wins over the authored values where it has them.
    EXPECT_EQ(ServerLogger::Instance->appId, 1);
    EXPECT_EQ(ServerLogger::Instance->serverAddress, "http://127.0.0.1:3000/socket.io/");
    // The object has left the scene it was authored in for the persistent one.
    EXPECT_EQ(OstrelLogger::Instance->gameObject().sceneName(), platform::kPersistentScene);
    // Loading the scene makes exactly one connection and opens it once.
    ASSERT_EQ(net.made.size(), 1u);
    EXPECT_EQ(net.last().opens, 1);
}

TEST_F(LoggersTest, ADeploymentThatNamesNoServerHasTelemetryOff) {
    // The steps of Start are repeated here because Start ends in net.last(), which is not valid
    // when no connection was made.
    StartEmpty();
    Json root = platform::Config::Root();
    root["telemetry"]["serverAddress"] = "";
    platform::Config::Set(root);
    sdks = std::make_unique<FakeSdks>();
    MakeObject<OstrelLogger, ServerLogger, AdjustLogger, FirebaseLogger>("Telemetry");
    EXPECT_TRUE(net.made.empty()) << "no connection to anywhere";
    EXPECT_TRUE(platform::Log::Contains("telemetry: off"));
    // The other loggers still hear the game; the server's share goes nowhere.
    OstrelSdk::LogPlay(0, 3, GameLoggerLevelPlayState::WIN);
    EXPECT_EQ(sdks->analytics->events.size(), 1u);
    // An explicit Connect must not create a socket either, so being off is more than a skipped
    // first connection.
    ServerLogger::Instance->Connect();
    EXPECT_TRUE(net.made.empty());
}
