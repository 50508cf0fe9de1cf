#include <gtest/gtest.h>

#include "FakeSdks.h"
#include "FakeSocketManager.h"
#include "TelemetryObject.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/store/SettingsStore.h"
#include "support/TestHost.h"
#include "telemetry/OstrelLogger.h"
#include "telemetry/OstrelSdk.h"
#include "telemetry/RemotePref.h"
#include "telemetry/ServerLogger.h"
#include "telemetry/pref/EncryptUtils.h"

using platform::Json;
using platform::ToCompactText;

namespace {
class ServerLoggerTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        Launch();
    }
    void TearDown() override {
        HostTest::TearDown();
        sdks.reset();
    }
    // One launch of the game: a fresh host on the same data directory, its first frame run
    // unless `started` is false.
    void Launch(bool started = true) {
        StopGame();
        StartEmpty();
        sdks = std::make_unique<FakeSdks>();
        MakeObject<OstrelLogger, ServerLogger>("Telemetry");
        server = ServerLogger::Instance;
        socket = &net.last();
        if (started) {
            host->StepFrames(1);
        }
    }
    std::vector<Json> Sent(const std::string& event) {
        std::vector<Json> out;
        for (const auto& s : socket->SentOf(event)) {
            EXPECT_EQ(s.args.size(), 1u) << event;
            out.push_back(s.args[0]);
        }
        return out;
    }
    FakeNetwork net;
    std::unique_ptr<FakeSdks> sdks;
    ServerLogger* server = nullptr;
    FakeSocketManager* socket = nullptr;
};

// The launch as the game makes it: the connection may come before the first frame.
class ServerLoggerBeforeFirstFrameTest : public ServerLoggerTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        Launch(false);
    }
};
}  // namespace

TEST_F(ServerLoggerBeforeFirstFrameTest, NewInstallOpensItsSessionFieldByField) {
    EXPECT_TRUE(socket->sent.empty());  // nothing before the connection is up
    socket->ConnectAs("sid-1");
    // Without the SDK's Init, the session goes once the first frame has run.
    EXPECT_TRUE(Sent("init_session").empty());
    host->StepFrames(1);
    auto init = Sent("init_session");
    ASSERT_EQ(init.size(), 1u);
    Json expected = {{"accessToken", nullptr},
                     {"platform", 4},
                     {"version", 1},
                     {"timeZone", platform::Device::TimeZoneName()},
                     {"advertId", nullptr},
                     {"remoteConfigId", 0},
                     {"launchCount", 1},
                     {"packageName", "com.quibble.game"},
                     {"appId", 1},
                     {"properties", Json::array()}};
    EXPECT_EQ(ToCompactText(init[0]), ToCompactText(expected));

    // A reconnection, as the client reports it: "reconnect" when the link opens, then the
    // connect. It opens one session, with the version from Init and the device id once known.
    Ostrel::OstrelSdk::Init(42);
    sdks->attribution->adid = "adid-1";
    socket->Notify(SocketEventType::Disconnect);
    EXPECT_FALSE(server->IsConnected());
    socket->Fire("reconnect", Json::array({1}));
    EXPECT_TRUE(server->IsConnected());
    EXPECT_EQ(Sent("init_session").size(), 1u);
    socket->ConnectAs("sid-2");
    init = Sent("init_session");
    ASSERT_EQ(init.size(), 2u);
    EXPECT_EQ(init[1]["version"], 42);
    EXPECT_EQ(init[1]["advertId"], "adid-1");
    EXPECT_EQ(socket->query.at("session"), "sid-2");
    // Every later connect opens one more, except one reported after its link dropped again.
    socket->Notify(SocketEventType::Disconnect);
    socket->ConnectAs("");
    EXPECT_EQ(Sent("init_session").size(), 2u);
    socket->ConnectAs("sid-3");
    EXPECT_EQ(Sent("init_session").size(), 3u);
}

TEST_F(ServerLoggerBeforeFirstFrameTest, AConnectBeforeTheSdkStartsWaitsForItsVersionAndDeviceId) {
    // A loopback server answers before the first frame's start steps, where the game calls
    // Init.
    socket->ConnectAs("sid-1");
    EXPECT_TRUE(Sent("init_session").empty());
    sdks->attribution->adid = "adid-1";
    Ostrel::OstrelSdk::Init(7);
    auto init = Sent("init_session");
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0]["version"], 7);
    EXPECT_EQ(init[0]["advertId"], "adid-1");
    host->StepFrames(2);
    EXPECT_EQ(Sent("init_session").size(), 1u);

    // A link that drops before Init opens no session of its own; the next connect does.
    Launch(false);
    socket->ConnectAs("sid-2");
    socket->Notify(SocketEventType::Disconnect);
    Ostrel::OstrelSdk::Init(8);
    EXPECT_TRUE(Sent("init_session").empty());
    socket->ConnectAs("sid-3");
    init = Sent("init_session");
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0]["version"], 8);
}

TEST_F(ServerLoggerTest, TheReplyIsStoredAndTheNextLaunchSendsTheToken) {
    socket->ConnectAs("sid-1");
    // The reply comes under the same event name as the request. Fire takes the whole argument
    // list, hence the array around the one object.
    socket->Fire("init_session",
                 Json::parse(R"([{"accessToken":"tok-SECRET-42","userInfo":{"id":"u1","rank":3,)"
                             R"("country":"VN","properties":{"nick":"bee"}}}])"));
    EXPECT_EQ(RemotePref::Instance().AccessToken, "tok-SECRET-42");
    EXPECT_EQ(RemotePref::Instance().UserInfo->id, "u1");
    // The logged reply leaves out the accessToken member altogether and keeps the rest in order.
    EXPECT_TRUE(platform::Log::Contains(
        R"(OnInitSession: {"userInfo":{"id":"u1","rank":3,"country":"VN","properties":{"nick":"bee"}}})"));

    // A reply that does not fit changes nothing.
    socket->Fire("init_session", Json::parse(R"([{"accessToken":7}])"));
    EXPECT_EQ(RemotePref::Instance().AccessToken, "tok-SECRET-42");

    Launch();
    socket->ConnectAs("sid-9");
    auto init = Sent("init_session");
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0]["accessToken"], "tok-SECRET-42");
    EXPECT_EQ(init[0]["launchCount"], 2);
    // Unlike a reply that cannot be read, this one is applied, so its missing token replaces the
    // stored one.
    socket->Fire("init_session", Json::parse(R"([{"userInfo":null}])"));  // no token: cleared
    EXPECT_FALSE(RemotePref::Instance().AccessToken.has_value());

    // No captured line may show the token, whether it passed by in the reply, in the stored record
    // or in the session message.
    for (const auto& line : platform::Log::Captured()) {
        EXPECT_EQ(line.text.find("tok-SECRET-42"), std::string::npos) << line.text;
    }
}

TEST_F(ServerLoggerTest, GameSessionOnPauseAndFocusLossWithTheServersId) {
    socket->ConnectAs("sid-1");
    host->StepSeconds(90);
    // Only the pause sends a report. Coming back from it and gaining the focus send none, so three
    // notices give one message.
    host->world().SendPause(true);
    host->world().SendPause(false);
    host->world().SendFocus(true);
    auto sessions = Sent("game_session");
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_NEAR(sessions[0]["sessionTime"].get<double>(), 90.0, 0.1);
    EXPECT_EQ(sessions[0]["launchCount"], 1);
    EXPECT_TRUE(sessions[0]["sessionId"].is_null());
    EXPECT_EQ(ToCompactText(sessions[0]["actions"]), "[]");

    // The server names the session in its answer to the first report, so only later reports can
    // carry the id.
    socket->Fire("game_session", Json::parse(R"([{"id":"gs-1"}])"));
    server->AddGameSession(std::vector<int32_t>{7});
    // A missing action adds nothing: the next report has [7] and no null beside it.
    server->AddGameSession(std::nullopt);
    host->StepSeconds(10);
    host->world().SendFocus(false);
    sessions = Sent("game_session");
    ASSERT_EQ(sessions.size(), 2u);
    // sessionTime is a running total and not the time since the last report: 90 seconds and 10
    // more give about 100. The 9.9 leaves room for the size of a frame.
    EXPECT_GT(sessions[1]["sessionTime"].get<double>(),
              sessions[0]["sessionTime"].get<double>() + 9.9);
    EXPECT_EQ(sessions[1]["sessionId"], "gs-1");
    EXPECT_EQ(ToCompactText(sessions[1]["actions"]), "[7]");
    // rfind with position 0 matches only at the very start, so this pins sessionTime as the first
    // member.
    EXPECT_EQ(ToCompactText(sessions[1]).rfind(R"({"sessionTime":)", 0), 0u);
}

// LogParams is a flat list of names and values in turn. No connect is made in this test: the logs
// are handed to the socket all the same.
TEST_F(ServerLoggerTest, LogsFollowThePairRules) {
    // An odd number of entries, an empty list and no list at all each drop the whole log without
    // an exception.
    server->Log("odd", LogParams{"a", 1, "b"});
    server->Log("empty", LogParams{});
    server->Log("none", std::nullopt);
    EXPECT_TRUE(Sent("log").empty());

    // A pair is left out when its value is null, as for "skip", or its name is null, as for "x".
    // The other values become text: 0.5f is "0.5", true is "True", and 5000000000 shows that
    // integers are not cut to 32 bits.
    server->Log("mixed", LogParams{"a", 1, "skip", nullptr, nullptr, "x", "f", 0.5f, "ok", true,
                                   "big", int64_t{5000000000}});
    // A repeated name throws, and so does "event", because the name of the log itself is stored
    // under that member.
    EXPECT_THROW(server->Log("dup", LogParams{"a", 1, "a", 2}), std::invalid_argument);
    EXPECT_THROW(server->Log("evt", LogParams{"event", 1}), std::invalid_argument);

    server->LogAdRevenue("max", 0.25, "USD", std::nullopt);
    // With neither receipt nor extra parameters the receipt member is absent. When parameters are
    // given it is there even without a receipt, as an empty text.
    server->LogIAP("gems", 1.5, "EUR", std::nullopt, std::nullopt);
    server->LogIAP("gems", 2, "EUR", std::nullopt, LogParams{"k", "v"});
    server->LogIAP("gems", 3, "EUR", std::string("rcpt"), std::nullopt);

    std::vector<std::string> logs;
    for (const auto& j : Sent("log"))
        logs.push_back(ToCompactText(j));
    // Exactly five logs: the calls that were dropped or threw left no partial message behind.
    // Extra parameters come after the fixed members and "event" comes last.
    EXPECT_EQ(
        logs,
        (std::vector<std::string>{
            R"({"a":"1","f":"0.5","ok":"True","big":"5000000000","event":"mixed"})",
            R"({"source":"max","revenue":"0.25","currency":"USD","event":"ad_revenue"})",
            R"({"product_id":"gems","revenue":"1.5","currency":"EUR","event":"in_app_purchase"})",
            R"({"product_id":"gems","receipt":"","revenue":"2","currency":"EUR","k":"v","event":"in_app_purchase"})",
            R"({"product_id":"gems","receipt":"rcpt","revenue":"3","currency":"EUR","event":"in_app_purchase"})",
        }));
}

TEST_F(ServerLoggerTest, RequestsCopyTheirArguments) {
    // An empty list is ignored, but a name without a value or with a null one throws, where Log
    // quietly leaves it out.
    server->UpdateProperty(LogParams{});
    EXPECT_THROW(server->UpdateProperty(LogParams{"a"}), std::invalid_argument);
    EXPECT_THROW(server->UpdateProperty(LogParams{"a", nullptr}), std::invalid_argument);
    EXPECT_TRUE(Sent("update_property").empty());
    server->UpdateProperty(std::vector<std::string>{"nick"}, LogParams{"nick", "bee", "lvl", 3});
    server->GetLeaderBoard(1, 0, 10, std::vector<std::string>{"nick"});
    // A missing property list is sent as null and not left out, so the message keeps the same
    // members.
    server->GetMyRank(1, 2, 3, std::nullopt);
    server->FetchRank(1, std::string("u1"));
    server->GetUserInfo(std::string("u2"), std::nullopt);
    EXPECT_EQ(ToCompactText(Sent("update_property")[0]),
              R"({"keyValues":{"nick":"bee","lvl":"3"},"properties":["nick"]})");
    EXPECT_EQ(ToCompactText(Sent("leader_board")[0]),
              R"({"leaderBoardId":1,"from":0,"to":10,"properties":["nick"]})");
    EXPECT_EQ(ToCompactText(Sent("my_rank")[0]),
              R"({"leaderBoardId":1,"above":2,"below":3,"properties":null})");
    EXPECT_EQ(ToCompactText(Sent("fetch_rank")[0]), R"({"leaderBoardId":1,"userId":"u1"})");
    EXPECT_EQ(ToCompactText(Sent("user_info")[0]), R"({"userId":"u2","properties":null})");
}

TEST_F(ServerLoggerTest, RepliesReachListenersAndTheLog) {
    std::vector<int64_t> seen;
    // Listeners run in the order they were added: the first stores 9, the second 2.
    server->OnRankNotify.push_back([&](const auto& sc) { seen.push_back(sc.rankAboveTo); });
    server->OnRankNotify.push_back([&](const auto& sc) { seen.push_back(sc.leaderBoardId); });
    socket->Fire("rank_notify", Json::parse(R"([{"rankAboveTo":9,"leaderBoardId":2}])"));
    EXPECT_EQ(seen, (std::vector<int64_t>{9, 2}));
    // The log shows the message as it was read, so members the server left out appear with their
    // defaults, 0 or null.
    EXPECT_TRUE(platform::Log::Contains(R"(ReceiveRankNotify: {"rankBelowFrom":0,"rankBelowTo":0,)"
                                        R"("below":null,"above":null,"rankAboveFrom":0,)"
                                        R"("rankAboveTo":9,"leaderBoardId":2})"));
    socket->Fire("user_info", Json::parse(R"([{"userId":"u3"}])"));
    EXPECT_TRUE(platform::Log::Contains(R"(ReceiveUserInfo: {"userInfo":null,"userId":"u3"})"));
    // An argument of the wrong kind is logged as an error under the name of the receiving method.
    socket->Fire("update_rank", Json::parse(R"(["not an object"])"));
    EXPECT_TRUE(platform::Log::ContainsError("ReceiveUpdateRank failed"));
}

// Each launch is counted and stored when the client is made: launches that never reach the
// server still count in the first session that does.
TEST_F(ServerLoggerTest, LaunchesAreCountedWithoutAServerReply) {
    RemotePref::ResetForTest();  // read the record back from the store
    EXPECT_EQ(RemotePref::Instance().LaunchCount, 1);
    // SetUp made the first launch and these make the second and third. Only the last one connects,
    // and it reports 3.
    Launch();
    Launch();
    socket->ConnectAs("sid-1");
    auto init = Sent("init_session");
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0]["launchCount"], 3);
}

// A hostile server repeats big replies: the record is written only when the reply changes it,
// at most once a second (the rest at the pause), and the log gets the start of each reply.
TEST_F(ServerLoggerTest, RepliesSaveTheRecordOnlyWhenChangedAndLogTheirStart) {
    using Ostrel::Core::Pref::EncryptUtils;
    auto& store = platform::SettingsStore::Main();
    const std::string key = *RemotePref::PrefName();
    // Reads the store itself and not RemotePref, so a change that is still waiting to be written
    // does not show. The two texts in angle brackets tell a missing record from one that holds no
    // token.
    auto storedToken = [&]() -> std::string {
        auto text = store.Get(key);
        if (!text) {
            return "<none>";
        }
        // The false argument makes bad JSON a discarded value instead of an exception, and
        // is_object then fails for it.
        auto json = Json::parse(EncryptUtils::Decrypt(*text), nullptr, false);
        return json.is_object() && json["AccessToken"].is_string()
                   ? json["AccessToken"].get<std::string>()
                   : "<not a record>";
    };
    auto reply = [](const std::string& token) {
        return Json::array({{{"accessToken", token}, {"userInfo", {{"id", "u1"}}}}});
    };
    socket->ConnectAs("sid-1");
    socket->Fire("init_session", reply("t1"));
    EXPECT_EQ(storedToken(), "t1");  // the first reply is saved at once

    // The same reply again writes nothing: a marker put in the store stays.
    store.SetString(key, "marker");
    socket->Fire("init_session", reply("t1"));
    EXPECT_EQ(store.Get(key), "marker");

    // A change within the second waits for its end or the pause, whichever comes first.
    socket->Fire("init_session", reply("t2"));
    // The marker is still there because t1 was written less than a second ago, so the write of t2
    // is held back.
    EXPECT_EQ(store.Get(key), "marker");
    host->world().SendPause(true);
    EXPECT_EQ(storedToken(), "t2");
    host->world().SendPause(false);

    // Lines from the replies above would otherwise be found by the loop below.
    platform::Log::ClearCapture();
    socket->Fire(
        "user_info",
        Json::array({{{"userId", "u3"},
                      {"userInfo", {{"properties", {{"bio", std::string(5000, 'b')}}}}}}}));
    // Without this flag the test would pass when no such line was logged at all.
    bool seen = false;
    for (const auto& line : platform::Log::Captured()) {
        if (line.text.starts_with("ReceiveUserInfo: ")) {
            seen = true;
            // The bio alone has 5000 characters, so a line of at most 340, prefix included, proves
            // that the reply was cut.
            EXPECT_LE(line.text.size(), 340u);
            EXPECT_NE(line.text.find("bytes)"), std::string::npos) << line.text;
        }
    }
    EXPECT_TRUE(seen);
}
