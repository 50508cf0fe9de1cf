#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/Constant.h"
#include "core/RemoteConfig.h"
#include "platform/Log.h"
#include "platform/vendor/StandInAnalytics.h"
#include "platform/vendor/StandInRemoteConfig.h"
#include "services/FirebaseManager.h"
#include "support/ScopedValue.h"
#include "support/ServiceHost.h"

using platform::Json;
using platform::Log;

namespace {
// The fallback order is this one plus 10, 12, 8 and 14 at the end. The two must differ, because
// StartAndLoad recognises a finished load by the order no longer being the built-in one.
const char* kBuiltInOrder = "1,5,3,17,15,13,11,7,9,18,19,16,20,2,4,6";
const char* kFallbackOrder = "1,5,3,17,15,13,11,7,9,18,19,16,20,2,4,6,10,12,8,14";

// The caller's keys are merged over the zero latencies, so {"dependencyLatencyMs", 150} replaces
// that one delay and leaves fetchLatencyMs at 0.
Json Fast(Json remote = Json::object()) {
    Json rc = {{"fetchLatencyMs", 0}, {"dependencyLatencyMs", 0}};
    rc.merge_patch(remote);
    return Json{{"remoteConfig", rc}};
}

// Starts FirebaseManager and waits until the loader has run on the main thread (it always moves the
// level order off the built-in one: to the remote order or to the 20-level fallback).
bool StartAndLoad(ServiceHost& h) {
    // CONFIG has to exist before the loader writes to it and before the wait reads it. A remote
    // file whose levelOrder equals kBuiltInOrder would look like no load at all, and the wait
    // would fail.
    RemoteConfig::Init();
    FirebaseManager::Init();
    return h.WaitFor([] { return RemoteConfig::CONFIG->levelOrder != kBuiltInOrder; });
}

// Expected values are brace-initialised by position, so reordering these members silently changes
// what the tables below mean.
struct Fields {
    int32_t levelStartShowInterstitial;
    int64_t timeBetweenShowInter;
    int64_t levelStartShowBanner;
    int64_t levelNotFreeReward;
    std::string country;
    int32_t levelShowAOA;
    std::string levelOrder;
};

// Uses EXPECT rather than ASSERT so that one run reports every field that differs, each tagged
// with the label of its case.
void ExpectFields(const Fields& want, const std::string& label) {
    const auto& c = *RemoteConfig::CONFIG;
    EXPECT_EQ(c.levelStartShowInterstitial, want.levelStartShowInterstitial) << label;
    EXPECT_EQ(c.timeBetweenShowInter, want.timeBetweenShowInter) << label;
    EXPECT_EQ(c.levelStartShowBanner, want.levelStartShowBanner) << label;
    EXPECT_EQ(c.levelNotFreeReward, want.levelNotFreeReward) << label;
    EXPECT_EQ(c.country, want.country) << label;
    EXPECT_EQ(c.levelShowAOA, want.levelShowAOA) << label;
    EXPECT_EQ(c.levelOrder, want.levelOrder) << label;
}

// What the loader writes when a key is absent or the whole fetch fails. Only the level order tells
// this record apart from an untouched one in StartAndLoad.
const Fields kFallbacks{3, 20000, 1, 3, "", 3, kFallbackOrder};
}  // namespace

TEST(FirebaseManager, SevenRemoteKeysWithTheirConversionsAndFallbacks) {
    struct Case {
        const char* label;
        const char* source;  // nullptr: no file
        Fields want;
        bool fetchFails = false;  // the fetch reports its error, and every fallback holds
    };
    // In "bad and wide values", 4294967341 is 2^32 + 45 and narrows to 45, while 2147483648 is
    // 2^31 and becomes INT32_MIN. "3.5" and "abc" do not read as integers and give 3, and an empty
    // levelOrder gives the fallback order, but "-1" is kept. In "wrongly typed", a bare number in
    // place of a string fails the whole document, so even the well-formed country is lost.
    const Case cases[] = {
        {"all set",
         R"({"levelStartShowInterstitial":"5","timeBetweenShowInterstitial":"45",
             "levelStartShowBanner":"2","levelNotFreeReward":"4","country":"vn",
             "levelShowAOA":"6","levelOrder":"2,1,3"})",
         {5, 45, 2, 4, "vn", 6, "2,1,3"}},
        {"empty document: every fallback, the 20-level order", "{}", kFallbacks},
        // Integers are narrowed to 32 bits and widened again; unreadable ones fall back.
        {"bad and wide values",
         R"({"levelShowAOA":"abc","country":"","timeBetweenShowInterstitial":"4294967341",
             "levelNotFreeReward":"2147483648","levelStartShowBanner":"-1",
             "levelStartShowInterstitial":"3.5","levelOrder":""})",
         {3, 45, -1, INT32_MIN, "", 3, kFallbackOrder}},
        {"missing source", nullptr, kFallbacks, true},
        {"not JSON", "{\"levelShowAOA\": ", kFallbacks, true},
        {"wrongly typed", R"({"levelShowAOA": 5, "country": "vn"})", kFallbacks, true},
    };
    for (const Case& c : cases) {
        ServiceHost h(Fast());
        if (c.source) {
            h.WriteFile("remote_config.json", c.source);
        }
        // The capture outlives a single case, so an error logged by an earlier case would
        // otherwise satisfy the fetchFails check of a later one.
        Log::ClearCapture();
        ASSERT_TRUE(StartAndLoad(h)) << c.label;
        ExpectFields(c.want, c.label);
        EXPECT_EQ(Log::ContainsError("Remote config fetch failed"), c.fetchFails) << c.label;
        // The fields nobody fetches keep their built-in values.
        EXPECT_EQ(RemoteConfig::CONFIG->timeStartShowInterstitial, 600000) << c.label;
    }
}

TEST(FirebaseManager, StartUpLogsAndTheLoginEvent) {
    ServiceHost h(Fast());
    h.WriteFile("remote_config.json", R"({"levelOrder":"3,2,1"})");
    Log::ClearCapture();
    ASSERT_TRUE(StartAndLoad(h));
    EXPECT_TRUE(FirebaseManager::firebaseInitialized);
    for (const char* line : {"InitFirebase", "InitFirebase Success: Available", "InitRemoteConfig",
                             "Firebase Fetching Data..."}) {
        EXPECT_TRUE(Log::Contains(line)) << line;
    }
    FirebaseManager::Log("level_start");
    EXPECT_TRUE(Log::Contains("Firebase Log: level_start"));
    // The login row comes from start-up itself and has no parameters. An event sent through
    // FirebaseManager::Log gets success = 1 added, although the caller passes only a name.
    auto rows = h.Rows("analytics");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "login");
    EXPECT_EQ(rows[0].params, Json::object());
    EXPECT_EQ(rows[1].name, "level_start");
    EXPECT_EQ(rows[1].params, (Json{{"success", 1}}));
}

TEST(FirebaseManager, EventsBeforeTheCheckCompletesAreDropped) {
    // The 150 ms delay keeps the dependency check pending while the first event is logged. That
    // event is dropped, not queued: it does not appear after the login once the check has passed.
    ServiceHost h(Fast({{"dependencyLatencyMs", 150}}));
    RemoteConfig::Init();
    FirebaseManager::Init();
    FirebaseManager::Log("level_start");
    ASSERT_TRUE(h.WaitFor([] { return FirebaseManager::firebaseInitialized.load(); }));
    FirebaseManager::Log("level_win");
    EXPECT_EQ(h.Names("analytics"), (std::vector<std::string>{"login", "level_win"}));
}

TEST(FirebaseManager, FailedDependencyCheckKeepsTheBuiltInRecordAndDropsEvents) {
    ServiceHost h(Fast({{"dependencyStatus", "UnavailableMissing"}}));
    h.WriteFile("remote_config.json", R"({"levelOrder":"3,2,1","levelShowAOA":"9"})");
    Log::ClearCapture();
    RemoteConfig::Init();
    FirebaseManager::Init();
    ASSERT_TRUE(h.WaitFor([] {
        return Log::Contains("Could not resolve all Firebase dependencies: UnavailableMissing");
    }));
    // The "Success" line means only that the request completed. It is logged with whatever status
    // came back, here an unavailable one.
    EXPECT_TRUE(Log::Contains("InitFirebase Success: UnavailableMissing"));
    // Gives a wrongly started fetch time to show itself. The file holds 9 for levelShowAOA and a
    // different order, so the built-in values checked below prove that nothing was loaded.
    h.Step(1);
    FirebaseManager::Log("level_start");
    EXPECT_FALSE(FirebaseManager::firebaseInitialized);
    EXPECT_FALSE(Log::Contains("InitRemoteConfig"));
    EXPECT_EQ(RemoteConfig::CONFIG->levelOrder, kBuiltInOrder);
    EXPECT_EQ(RemoteConfig::CONFIG->levelShowAOA, 3);
    EXPECT_TRUE(h.Rows("analytics").empty());
}

TEST(FirebaseManager, ARequestThatRaisesIsLoggedAndFirebaseStaysOff) {
    // Here the request itself raises instead of returning a bad status. The error must end up in
    // the log and not escape from Init or the following step.
    ServiceHost h(Fast({{"failDependencyRequest", true}}));
    Log::ClearCapture();
    RemoteConfig::Init();
    FirebaseManager::Init();
    h.Step(0.5f);
    EXPECT_TRUE(Log::Contains("the analytics SDK is not installed"));
    EXPECT_FALSE(FirebaseManager::firebaseInitialized);
    EXPECT_EQ(RemoteConfig::CONFIG->levelOrder, kBuiltInOrder);
}

TEST(FirebaseManager, SwitchesGateEventsAndTheFetch) {
    ServiceHost h(Fast());
    h.WriteFile("remote_config.json", R"({"levelOrder":"3,2,1"})");
    testing_support::ScopedValue noEvents(Constant::LOG_FIREBASE, false);
    testing_support::ScopedValue noFetch(Constant::LOAD_REMOTE_CONFIG, false);
    RemoteConfig::Init();
    FirebaseManager::Init();
    // The flag turns true even with both switches off, so the empty analytics rows below come from
    // LOG_FIREBASE and not from an unfinished start-up.
    ASSERT_TRUE(h.WaitFor([] { return FirebaseManager::firebaseInitialized.load(); }));
    FirebaseManager::Log("level_start");
    // Let the worker finish its continuation while the switches are still off.
    h.WaitFor([] { return false; }, 100);
    EXPECT_TRUE(h.Rows("analytics").empty());
    EXPECT_EQ(RemoteConfig::CONFIG->levelOrder, kBuiltInOrder);
}

TEST(FirebaseManager, GettersFallBackOnAbsentOrUnreadableValues) {
    // Each default differs from the value expected from the file, so a getter that ignored the
    // file would fail: "b" must give true over false, and "f" 0.25 over 1. "i" is present but
    // unreadable as an integer, so its default 7 holds.
    ServiceHost h(Fast());
    h.WriteFile("remote_config.json", R"({"b":"true","f":"0.25","i":"x"})");
    ASSERT_TRUE(StartAndLoad(h));
    EXPECT_TRUE(FirebaseManager::GetBoolValueConfig("b", false));
    EXPECT_TRUE(FirebaseManager::GetBoolValueConfig("absent", true));
    EXPECT_FLOAT_EQ(FirebaseManager::GetFloatValueConfig("f", 1), 0.25f);
    EXPECT_FLOAT_EQ(FirebaseManager::GetFloatValueConfig("absent", 1.5f), 1.5f);
    EXPECT_EQ(FirebaseManager::GetIntValueConfig("i", 7), 7);
    EXPECT_EQ(FirebaseManager::GetStringValueConfig("absent", "d"), "d");
}

namespace {
// The analytics events and the remote-config calls in the order they reach the SDKs, from
// whichever thread makes them.
struct SdkCalls {
    void Add(std::string call) {
        std::lock_guard lock(mutex);
        calls.push_back(std::move(call));
    }
    // Returns a copy made under the lock, so the caller can compare it while another thread is
    // still adding calls.
    std::vector<std::string> Get() {
        std::lock_guard lock(mutex);
        return calls;
    }
    std::mutex mutex;
    std::vector<std::string> calls;
};

class TracedAnalytics : public platform::StandInAnalytics {
public:
    explicit TracedAnalytics(std::shared_ptr<SdkCalls> c)
        : StandInAnalytics(platform::AnalyticsSettings::FromConfig()), calls(std::move(c)) {}
    using StandInAnalytics::LogEvent;  // the short form comes through here
    void LogEvent(const std::string& name,
                  const std::vector<platform::AnalyticsParameter>& parameters) override {
        calls->Add("event " + name);
        StandInAnalytics::LogEvent(name, parameters);
    }
    std::shared_ptr<SdkCalls> calls;
};

class TracedRemoteConfig : public platform::StandInRemoteConfig {
public:
    explicit TracedRemoteConfig(std::shared_ptr<SdkCalls> c)
        : StandInRemoteConfig(platform::AnalyticsSettings::FromConfig()), calls(std::move(c)) {}
    void SetConfigSettingsAsync(platform::ConfigSettings settings,
                                std::function<void(const platform::AsyncOutcome&)> then) override {
        // Written as minimum interval, then timeout, both in milliseconds: "settings 1000 10000".
        calls->Add("settings " + std::to_string(settings.minimumFetchIntervalInMilliseconds) + " " +
                   std::to_string(settings.fetchTimeoutInMilliseconds));
        StandInRemoteConfig::SetConfigSettingsAsync(settings, std::move(then));
    }
    void FetchAndActivateAsync(std::function<void(const platform::AsyncOutcome&)> then) override {
        calls->Add("fetch");
        StandInRemoteConfig::FetchAndActivateAsync(std::move(then));
    }
    std::shared_ptr<SdkCalls> calls;
};
}  // namespace

// The login is reported before the fetch starts, and the fetch asks for a one-second minimum
// interval and a ten-second timeout rather than the SDK's defaults.
TEST(FirebaseManager, LoginComesBeforeTheFetchWithItsOwnSettings) {
    ServiceHost h(Fast());
    h.WriteFile("remote_config.json", R"({"levelOrder":"3,2,1"})");
    // The test and both wrappers share ownership, so the record stays alive for as long as an
    // installed SDK object can still write to it.
    auto calls = std::make_shared<SdkCalls>();
    // Both wrappers must be installed before StartAndLoad, or start-up would make its calls on SDK
    // objects that record nothing.
    platform::AnalyticsSdk::Set(std::make_shared<TracedAnalytics>(calls));
    platform::RemoteConfigSdk::Set(std::make_shared<TracedRemoteConfig>(calls));
    ASSERT_TRUE(StartAndLoad(h));
    EXPECT_EQ(calls->Get(),
              (std::vector<std::string>{"event login", "settings 1000 10000", "fetch"}));
    // The trace shows what was passed in; this checks that the SDK instance also kept those
    // settings.
    const auto settings = platform::RemoteConfigSdk::DefaultInstance().GetConfigSettings();
    EXPECT_EQ(settings.minimumFetchIntervalInMilliseconds, 1000u);
    EXPECT_EQ(settings.fetchTimeoutInMilliseconds, 10000u);
}
