/*
 * Runs the game's telemetry client against separate Node server processes and checks both ends of
 * the conversation: the state the client keeps in RemotePref and ServerLogger, and the lines the
 * server wrote about sockets and messages. A test launches a host, steps frames until a condition
 * holds, and only then reads those lines or the captured log, because replies arrive
 * asynchronously. The data directory outlives a launch within a test, so a second launch finds the
 * token and launch count of the first. Later tests drop the connection, swap in a misbehaving
 * peer, or switch to TLS.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/Config.h"
#include "platform/Log.h"
#include "scene/GameManager.h"
#include "support/NodeServer.h"
#include "support/Requirement.h"
#include "support/TestHost.h"
#include "support/WaitUntil.h"
#include "telemetry/AdjustLogger.h"
#include "telemetry/FirebaseLogger.h"
#include "telemetry/OstrelLogger.h"
#include "telemetry/OstrelSdk.h"
#include "telemetry/RemotePref.h"
#include "telemetry/ServerLogger.h"
#include "telemetry/TelemetryObject.h"

using namespace std::chrono_literals;
using platform::Json;
using testing_support::LoggedTokenMark;
using testing_support::NodeServer;

// The telemetry client against the real local server (tools/telemetry-server), on 127.0.0.1.
namespace {
class TelemetryServerTest : public HostTest {
protected:
    void SetUp() override {
        QUIBBLE_REQUIRE_TELEMETRY_SERVER();
        HostTest::SetUp();
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests can take a
        // started server for granted.
        ASSERT_TRUE(server.StartTelemetry());
    }

    // One launch: a fresh host on the same data directory, with the telemetry object.
    void Launch(std::optional<int> versionCode = std::nullopt, std::string url = {}) {
        // The previous game is stopped first, so that the new one starts from what is stored in
        // the data directory and not from live objects.
        StopGame();
        StartEmpty();
        Json root = platform::Config::Root();
        root["telemetry"]["serverAddress"] = url.empty() ? server.Url() : url;
        // Applied after the address, so a "serverAddress" key in telemetrySettings would win over
        // the url argument.
        for (const auto& [key, value] : telemetrySettings.items()) {
            root["telemetry"][key] = value;
        }
        platform::Config::Set(root);
        MakeObject<OstrelLogger, ServerLogger, AdjustLogger, FirebaseLogger>("Telemetry");
        // Without a version code Init is not called here, and the first session then reports
        // version 1; Launch(7) makes it report 7.
        if (versionCode) {
            Ostrel::OstrelSdk::Init(*versionCode);
        }
    }
    // Runs frames in real time until pred holds.
    bool RunUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout = 5000ms) {
        // Returns false on timeout, so callers wrap it in ASSERT_TRUE. Frames are stepped while
        // waiting; a test that must not run a frame yet has to call WaitUntil without the step
        // function.
        return testing_support::WaitUntil(
            pred, timeout, [this] { host->StepFrames(1); }, 2ms);
    }
    // Keeps only the first argument of each message and takes for granted that there is one.
    // Messages of all launches against the same server process are counted together, which is why
    // a second launch waits for a size of 2.
    std::vector<Json> Args(const std::string& event) {
        std::vector<Json> out;
        for (const auto& m : server.Messages(event)) {
            out.push_back(m["args"][0]);
        }
        return out;
    }
    // More deployment settings of the telemetry client for the next launches.
    Json telemetrySettings = Json::object();
    // Proves a reply only on the first launch in a data directory. A later launch already has the
    // stored token to send, so there the tests count init_session messages instead.
    bool SessionReplied() { return RemotePref::Instance().AccessToken.has_value(); }
    // The socket id of the client's last connect, which its next handshake names.
    std::string LastSocket() {
        const auto& headers = ServerLogger::Instance->Headers().values();
        auto it = headers.find("session");
        // Empty means that no connect has been recorded yet, so callers test for it before they
        // compare sockets.
        return it == headers.end() ? "" : it->second;
    }
    // The server's lines about one socket, of one type.
    std::vector<Json> LinesOf(const std::string& socket, const std::string& type) {
        std::vector<Json> out;
        for (const auto& j : server.Lines()) {
            // The defaults let a line that lacks either field simply not match, where a plain
            // lookup would fail.
            if (j.value("socket", "") == socket && j.value("type", "") == type) {
                out.push_back(j);
            }
        }
        return out;
    }
    // The connection is lost by `drop` and given back by `restore`: the client comes back by
    // itself and opens exactly one new session, with the stored token, from a handshake that
    // names the socket before.
    void ExpectOneNewSessionAfter(const std::function<void()>& drop,
                                  const std::function<void()>& restore) {
        // A failed ASSERT in this helper ends only the helper: the calling test goes on to its own
        // checks.
        Launch();
        ASSERT_TRUE(RunUntil([&] { return SessionReplied() && !LastSocket().empty(); }));
        // Socket and token are copied while the first connection is up, because the reconnect
        // replaces the socket id that the client reports.
        const std::string before = LastSocket();
        const std::string token = *RemotePref::Instance().AccessToken;
        drop();
        // The loss must be noticed by the client before restore runs; otherwise the old connection
        // could carry on and no new session would be due.
        ASSERT_TRUE(RunUntil([&] { return !ServerLogger::Instance->IsConnected(); }, 10000ms));
        restore();
        // The test for empty is needed because an empty id also differs from the old one and would
        // end the wait too early.
        ASSERT_TRUE(
            RunUntil([&] { return !LastSocket().empty() && LastSocket() != before; }, 20000ms));
        const std::string now = LastSocket();
        // Whatever the client sent on this socket is in once a later log is.
        ServerLogger::Instance->Log("probe", LogParams{"socket", now});
        ASSERT_TRUE(RunUntil([&] {
            for (const auto& a : Args("log")) {
                if (a.value("socket", "") == now) {
                    return true;
                }
            }
            return false;
        }));
        std::vector<Json> inits;
        // Only the new socket's messages count, so the init_session of the first connection does
        // not disturb the total of one.
        for (const auto& m : LinesOf(now, "message")) {
            if (m["event"] == "init_session") {
                inits.push_back(m["args"][0]);
            }
        }
        ASSERT_EQ(inits.size(), 1u);
        // The server's lines hold a mark in place of the token, so the expected value goes through
        // the same marking.
        EXPECT_EQ(inits[0]["accessToken"], LoggedTokenMark(token));
        // Still 1, since a reconnect is not a launch.
        EXPECT_EQ(inits[0]["launchCount"], 1);
        auto hello = LinesOf(now, "connect");
        ASSERT_EQ(hello.size(), 1u);
        EXPECT_EQ(hello[0]["query"]["session"], before);
    }

    // gtest builds a new fixture for each test, so no test sees another's messages, while Launch
    // leaves this server running.
    NodeServer server;
};
}  // namespace

TEST_F(TelemetryServerTest, NewInstallThenSecondLaunchWithTheStoredToken) {
    Launch();
    ASSERT_TRUE(RunUntil([&] { return SessionReplied(); }));
    auto init = Args("init_session");
    ASSERT_EQ(init.size(), 1u);
    // A new install has no token to offer, so the field is sent as null and the reply supplies
    // one.
    EXPECT_TRUE(init[0]["accessToken"].is_null());
    EXPECT_EQ(init[0]["platform"], 4);
    EXPECT_EQ(init[0]["version"], 1);
    EXPECT_EQ(init[0]["launchCount"], 1);
    EXPECT_EQ(init[0]["remoteConfigId"], 0);
    EXPECT_EQ(init[0]["packageName"], "com.quibble.game");
    EXPECT_EQ(init[0]["appId"], 1);
    EXPECT_TRUE(init[0]["properties"].is_array());
    std::vector<std::string> members;
    for (const auto& [k, v] : init[0].items())
        members.push_back(k);
    // The names are compared in order, and the expected order is not alphabetical: the check
    // relies on Json keeping members as they were sent.
    EXPECT_EQ(members, (std::vector<std::string>{"accessToken", "platform", "version", "timeZone",
                                                 "advertId", "remoteConfigId", "launchCount",
                                                 "packageName", "appId", "properties"}));
    // Copied before the second launch, which must present this same token.
    const std::string token = *RemotePref::Instance().AccessToken;
    EXPECT_FALSE(token.empty());
    ASSERT_TRUE(RemotePref::Instance().UserInfo.has_value());

    Launch(7);
    ASSERT_TRUE(RunUntil([&] { return Args("init_session").size() == 2; }));
    auto second = Args("init_session")[1];
    EXPECT_EQ(second["accessToken"], LoggedTokenMark(token));
    // Searches the whole text of each line, so the raw token is caught in any field of any
    // message, not just in init_session.
    for (const auto& line : server.Lines()) {
        EXPECT_EQ(line.dump().find(token), std::string::npos) << "the server logged the token";
    }
    EXPECT_EQ(second["launchCount"], 2);
    EXPECT_EQ(second["version"], 7);
    // The client's own captured log is held to the same rule as the server's.
    for (const auto& line : platform::Log::Captured()) {
        EXPECT_EQ(line.text.find(token), std::string::npos) << line.text;
    }
}

TEST_F(TelemetryServerTest, PlayAndAdReportsArriveAsLogsInOrder) {
    Launch(3);
    ASSERT_TRUE(RunUntil([&] { return SessionReplied(); }));
    using namespace Ostrel;
    // The first number is the mode and the second the level: (0, 3) arrives as
    // "level":"3","mode":"0", both as strings.
    OstrelSdk::LogPlay(0, 3, GameLoggerLevelPlayState::PLAY);
    OstrelSdk::LogPlay(0, 2, GameLoggerLevelPlayState::WIN);
    OstrelSdk::LogAds(GameLoggerAdsType::INTERSTITIAL, 0, 2, GameLoggerAdsState::SHOW,
                      "inter_endgame");
    // The leading space in the placement name is intended: it must arrive unchanged.
    OstrelSdk::LogAds(GameLoggerAdsType::REWARDED, 0, 3, GameLoggerAdsState::COMPLETE,
                      " Reward Hint");
    ASSERT_TRUE(RunUntil([&] { return Args("log").size() == 4; }));
    std::vector<std::string> logs;
    // The compact text is compared, so member order and the string form of the numbers are checked
    // along with the values.
    for (const auto& a : Args("log"))
        logs.push_back(platform::ToCompactText(a));
    EXPECT_EQ(
        logs,
        (std::vector<std::string>{
            R"({"level":"3","mode":"0","state":"PLAY","event":"log_play"})",
            R"({"level":"2","mode":"0","state":"WIN","event":"log_play"})",
            R"({"level":"2","mode":"0","type":"INTERSTITIAL","state":"SHOW","where":"inter_endgame","event":"log_ads"})",
            R"({"level":"3","mode":"0","type":"REWARDED","state":"COMPLETE","where":" Reward Hint","event":"log_ads"})",
        }));
}

TEST_F(TelemetryServerTest, GameSessionOnPauseAndFocusLoss) {
    Launch();
    ASSERT_TRUE(RunUntil([&] { return SessionReplied(); }));
    host->StepSeconds(2);
    host->world().SendPause(true);
    // The session id comes with the reply to the first report. Waiting for it here lets the second
    // report carry it; without the wait that one could still go out with null.
    ASSERT_TRUE(RunUntil([&] { return ServerLogger::Instance->SessionId().has_value(); }));
    host->world().SendPause(false);
    host->StepSeconds(3);
    host->world().SendFocus(false);
    ASSERT_TRUE(RunUntil([&] { return Args("game_session").size() == 2; }));
    auto sessions = Args("game_session");
    EXPECT_TRUE(sessions[0]["sessionId"].is_null());
    EXPECT_EQ(sessions[0]["launchCount"], 1);
    EXPECT_EQ(platform::ToCompactText(sessions[0]["actions"]), "[]");
    const double first = sessions[0]["sessionTime"].get<double>();
    const double second = sessions[1]["sessionTime"].get<double>();
    // Only lower bounds are checked, since RunUntil steps frames of its own on top of the 2 and 3
    // seconds. The time adds up over the pause: a first report of 2.1 requires at least 5.1 in the
    // second.
    EXPECT_GE(first, 2.0);
    EXPECT_GE(second, first + 3.0);
    EXPECT_EQ(sessions[1]["sessionId"], *ServerLogger::Instance->SessionId());
}

TEST_F(TelemetryServerTest, TheRealBootReportsItsVersionAndTheFirstLevel) {
    // The telemetry object comes from the game's own boot here, not from Launch, so the address is
    // put into the settings through the callback.
    StartGame("LoadingScene", [&] {
        Json root = platform::Config::Root();
        root["telemetry"]["serverAddress"] = server.Url();
        platform::Config::Set(root);
    });
    ASSERT_TRUE(RunUntil([&] { return !Args("init_session").empty(); }));
    auto init = Args("init_session")[0];
    EXPECT_EQ(init["version"], GameManager::GetAppVersion());
    EXPECT_EQ(init["launchCount"], 1);
    // The loading screen hands over to the first level, whose screen reports its start.
    ASSERT_TRUE(RunUntil([&] { return !Args("log").empty(); }, 20000ms));
    EXPECT_EQ(platform::ToCompactText(Args("log")[0]),
              R"({"level":"1","mode":"0","state":"PLAY","event":"log_play"})");
}

// A loopback server answers the handshake before the game's first frame, where the SDK learns
// the version code (7 here, where the default is 1) and the attribution id: the first session
// waits for them.
TEST_F(TelemetryServerTest, AHandshakeDoneBeforeTheFirstFrameSendsTheRealVersion) {
    StartGame("LoadingScene", [&] {
        Json root = platform::Config::Root();
        root["telemetry"]["serverAddress"] = server.Url();
        // The version code 7 expected below follows from this name.
        root["versionName"] = "1.7.0";
        platform::Config::Set(root);
    });
    // WaitUntil is called without a step function, so no frame runs while the handshake completes.
    // RunUntil would step frames and lose the very order this test is about.
    ASSERT_TRUE(testing_support::WaitUntil(
        [&] {
            for (const auto& j : server.Lines()) {
                if (j.value("type", "") == "connect") {
                    return true;
                }
            }
            return false;
        },
        5000ms));
    // The client's socket reads the server's connect packet meanwhile.
    std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(RunUntil([&] { return !Args("init_session").empty(); }));
    const Json init = Args("init_session")[0];
    EXPECT_EQ(init["version"], 7);
    EXPECT_TRUE(init["advertId"].is_string()) << init.dump();
}

TEST_F(TelemetryServerTest, AKilledServerIsReconnectedOnTheBackoffWithOneNewSession) {
    // Read before the kill: the client keeps retrying the old address, so the new process has to
    // listen on the same port.
    const int port = server.Port();
    ExpectOneNewSessionAfter([&] { server.Kill(); },
                             [&] {
                                 // Retries against the closed port first, with nothing asked of the
                                 // game.
                                 ASSERT_TRUE(RunUntil([] {
                                     return platform::Log::ContainsError("Socket.IO connection to");
                                 }));
                                 ASSERT_TRUE(server.StartTelemetry(port));
                             });
    EXPECT_EQ(Args("init_session").size(), 1u);  // the restarted server heard one
}

TEST_F(TelemetryServerTest, AFrozenServerIsDetectedByItsMissingPingsAndRejoined) {
    // Restarts the server with short ping times. Silence of about 1000 + 1000 ms counts as a loss,
    // well within the 10 seconds the helper waits for it.
    ASSERT_TRUE(server.StartTelemetry(0, {"--ping-interval", "1000", "--ping-timeout", "1000"}));
    ExpectOneNewSessionAfter(
        [&] { server.Signal(SIGSTOP); },
        [&] {
            EXPECT_TRUE(platform::Log::ContainsError("no ping from the server"));
            server.Signal(SIGCONT);
        });
    EXPECT_EQ(Args("init_session").size(), 2u);  // the session before the freeze, and one after
}

TEST_F(TelemetryServerTest, ABadPeerIsLoggedAndChangesNothing) {
    // The fixture's server is running too, but the client is pointed at this peer, so the checks
    // read peer.Lines().
    NodeServer peer;
    ASSERT_TRUE(peer.Start("bad-peer.js", {"--port", "0"}));
    Launch(std::nullopt, peer.Url());
    auto logged = [](const std::string& text) { return platform::Log::ContainsError(text); };
    // The peer's malformed frames, events we do not know and replies that do not fit come
    // before "after_garbage", which we do not know either.
    ASSERT_TRUE(RunUntil([&] { return logged(R"(Receive unknown event: "after_garbage")"); }));
    EXPECT_TRUE(logged("malformed frame"));
    EXPECT_TRUE(logged(R"(Receive unknown event: "no_such_event" with 1 argument)"));
    EXPECT_TRUE(logged(R"(Receive unknown event: "7")"));
    EXPECT_TRUE(logged("ServerLogger.OnInitSession failed"));
    EXPECT_TRUE(logged("ServerLogger.OnGameSession failed"));
    EXPECT_FALSE(platform::Log::Contains("not-for-logs"));

    // The bad replies must neither drop the connection nor leave partial state: token, user info
    // and session id all stay unset.
    EXPECT_TRUE(ServerLogger::Instance->IsConnected());
    EXPECT_FALSE(RemotePref::Instance().AccessToken.has_value());
    EXPECT_FALSE(RemotePref::Instance().UserInfo.has_value());
    EXPECT_EQ(RemotePref::Instance().LaunchCount, 1);
    EXPECT_FALSE(ServerLogger::Instance->SessionId().has_value());
    // Counts raw text frames, because this peer records frames and not parsed events. The prefix
    // 42 marks a Socket.IO event message.
    auto inits = [&] {
        int n = 0;
        for (const auto& j : peer.Lines()) {
            n += j.value("type", "") == "frame" &&
                 j.value("text", "").starts_with(R"(42["init_session",)");
        }
        return n;
    };
    ASSERT_TRUE(RunUntil([&] { return inits() == 1; }));

    // The game goes on: a play report still reaches the peer.
    Ostrel::OstrelSdk::LogPlay(0, 1, Ostrel::GameLoggerLevelPlayState::PLAY);
    ASSERT_TRUE(RunUntil([&] {
        for (const auto& j : peer.Lines()) {
            if (j.value("text", "").find("log_play") != std::string::npos) {
                return true;
            }
        }
        return false;
    }));
    // Counted again after the play report, to show that the bad replies did not make the client
    // open a second session.
    EXPECT_EQ(inits(), 1);
}

// The largest message taken from the server is a setting of the telemetry client, 1 MB unless
// the deployment says otherwise. The peer sends one event of 1,000,100 bytes.
TEST_F(TelemetryServerTest, TheIncomingMessageLimitIsATelemetrySetting) {
    struct Case {
        Json limit;
        // 1,000,100 bytes is 100 over the default limit and must be refused; with the limit at
        // 2,000,000 the same event gets through and is logged as unknown.
        bool received;
    } cases[] = {{nullptr, false}, {2000000, true}};
    for (const auto& c : cases) {
        NodeServer peer;
        ASSERT_TRUE(peer.Start("bad-peer.js", {"--port", "0", "--oversize", "1000100"}));
        // The fixture keeps these settings between launches, so they are reset for each case. A
        // null limit leaves the key out, which tests the default.
        telemetrySettings = Json::object();
        if (!c.limit.is_null()) {
            telemetrySettings["maxIncomingMessage"] = c.limit;
        }
        // Without this, the refusal logged in the first case would still be found by the
        // EXPECT_FALSE of the second.
        platform::Log::ClearCapture();
        Launch(std::nullopt, peer.Url());
        auto logged = [](const std::string& text) { return platform::Log::ContainsError(text); };
        const std::string huge = R"(Receive unknown event: "huge")";
        const std::string over = "a message from the server is over 1000000 bytes";
        ASSERT_TRUE(RunUntil([&] { return logged(c.received ? huge : over); }, 8000ms)) << c.limit;
        EXPECT_FALSE(logged(c.received ? over : huge)) << c.limit;
    }
}

// A server with a private CA: telemetry.caFile (relative to the settings file) makes it trusted.
TEST_F(TelemetryServerTest, APrivateCaFromTheSettingsIsTrusted) {
    std::filesystem::path dir = std::filesystem::path(dataDir) / "tls";
    std::filesystem::create_directories(dir);
    // Makes a self-signed certificate that serves both as the server's certificate and as the CA
    // to trust. Its only alternative name is localhost, so the address below must use that name
    // and not 127.0.0.1.
    std::string cmd =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes "
        "-days 1 -subj /CN=localhost -addext subjectAltName=DNS:localhost -keyout " +
        (dir / "key.pem").string() + " -out " + (dir / "ca.pem").string() + " >/dev/null 2>&1";
    // Any failure of the command skips the test, so a machine without openssl does not report an
    // error.
    if (std::system(cmd.c_str()) != 0) {
        GTEST_SKIP() << "the openssl command is not available";
    }
    NodeServer secure;
    ASSERT_TRUE(secure.StartTelemetry(
        0, {"--cert", (dir / "ca.pem").string(), "--key", (dir / "key.pem").string()}));
    const std::string url = "wss://localhost:" + std::to_string(secure.Port()) + "/socket.io/";
    // Without it the certificate is refused, and the log says why.
    Launch(std::nullopt, url);
    ASSERT_TRUE(RunUntil([] { return platform::Log::ContainsError("certificate verify failed"); }));
    // Matches the end of the reason only, as OpenSSL versions differ in writing "self signed" or
    // "self-signed".
    EXPECT_TRUE(platform::Log::ContainsError("signed certificate)"));
    EXPECT_FALSE(ServerLogger::Instance->IsConnected());

    // The settings file lives next to the certificate and names it relatively.
    Json settings =
        Json::parse(std::ifstream(std::string(QUIBBLE_SOURCE_DIR) + "/config/dev.json"));
    settings["telemetry"]["serverAddress"] = url;
    settings["telemetry"]["caFile"] = "ca.pem";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the host reads it.
    std::ofstream(dir / "config.json") << settings.dump();
    StopGame();
    // Launch is not used here, because it changes the settings in memory, while a relative caFile
    // needs a settings file to be relative to.
    Options o;
    o.headless = true;
    o.dataDir = dataDir;
    o.config = (dir / "config.json").string();
    host = std::make_unique<GameHost>();
    host->Start(o, nullptr, "");
    MakeObject<OstrelLogger, ServerLogger>("Telemetry");
    ASSERT_TRUE(RunUntil([] { return ServerLogger::Instance->IsConnected(); }));
    // The refused launch got no reply, so a token here shows that messages pass both ways over
    // TLS.
    EXPECT_TRUE(RunUntil([&] { return SessionReplied(); }));
}
