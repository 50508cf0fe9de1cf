// Our client against the real socket.io server (tools/telemetry-server) on 127.0.0.1.
#include "platform/net/SocketIOClient.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/Log.h"
#include "platform/MainThread.h"
#include "support/NodeServer.h"
#include "support/Requirement.h"

namespace platform::net {
namespace {

using namespace std::chrono_literals;
using testing_support::NodeServer;
using testing_support::PumpUntil;

// What the handlers saw, in order, as "connect", "disconnect:<reason>", "reconnect:<n>",
// "error", "any:<name>" (the catch-all) and "event:<name>".
struct Recorder {
    std::vector<std::string> log;
    std::vector<std::pair<std::string, Json>> events;
    std::vector<std::pair<std::string, Json>> any;
    std::vector<std::string> errors;

    void Attach(SocketIOClient& c, std::vector<std::string> names = {}) {
        c.OnConnect([this] { log.push_back("connect"); });
        c.OnDisconnect([this](const std::string& r) { log.push_back("disconnect:" + r); });
        c.OnReconnect([this](int n) { log.push_back("reconnect:" + std::to_string(n)); });
        c.OnError([this](const std::string& m) {
            log.push_back("error");
            errors.push_back(m);
        });
        c.OnAny([this](const std::string& name, const Json& args) {
            log.push_back("any:" + name);
            any.emplace_back(name, args);
        });
        for (auto& name : names) {
            c.On(name, [this, name](const Json& args) {
                log.push_back("event:" + name);
                events.emplace_back(name, args);
            });
        }
    }
    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }
    bool Has(const std::string& entry) const { return Count(entry) > 0; }
};

// A "log" message the server received whose first argument has key = value.
auto LogWith(const std::string& key, const std::string& value) {
    return [key, value](const Json& j) {
        if (j.value("type", "") != "message" || j.value("event", "") != "log") {
            return false;
        }
        const Json& arg = j["args"][0];
        return arg.is_object() && arg.value(key, "") == value;
    };
}

class SocketIOClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        QUIBBLE_REQUIRE_TELEMETRY_SERVER();
        Log::SetEcho(false);
        Log::ClearCapture();
        MainThread::Clear();
    }
    void TearDown() override {
        MainThread::Drain();
        Log::SetEcho(true);
    }

    static SocketOptions Options(const std::string& url) {
        SocketOptions o;
        o.url = url;
        o.timeout = 3000;
        return o;
    }
};

TEST_F(SocketIOClientTest, ConnectsAndExchangesEventsBothWays) {
    NodeServer server;
    ASSERT_TRUE(server.StartTelemetry());
    SocketIOClient client(Options(server.Url()));
    Recorder rec;
    rec.Attach(client, {"init_session"});
    client.SetQuery("build", "1.2 +&=/é");

    // Sent before the connection exists: buffered, then delivered first.
    client.Emit("log", Json::array({{{"event", "early"}}}));
    client.Connect();
    ASSERT_TRUE(PumpUntil([&] { return rec.Has("connect"); }, 5s));
    EXPECT_TRUE(client.IsConnected());
    std::string id = client.Id();
    EXPECT_FALSE(id.empty());

    auto hello = server.WaitFor([](const Json& j) { return j["type"] == "connect"; }, 2s);
    ASSERT_TRUE(hello);
    EXPECT_EQ((*hello)["socket"], id);
    EXPECT_EQ((*hello)["query"]["build"], "1.2 +&=/é");
    EXPECT_EQ((*hello)["query"]["EIO"], "4");
    EXPECT_EQ((*hello)["query"]["transport"], "websocket");

    Json init = {{"accessToken", nullptr}, {"platform", 4},    {"version", 1},
                 {"sessionTime", 5.0},     {"properties", {}}, {"text", "ünï/\"q\""}};
    client.Emit("init_session", Json::array({init}));
    ASSERT_TRUE(PumpUntil([&] { return rec.Has("event:init_session"); }, 5s));
    const Json& reply = rec.events.back().second;
    ASSERT_TRUE(reply.is_array());
    ASSERT_EQ(reply.size(), 1u);
    EXPECT_TRUE(reply[0]["accessToken"].is_string());
    EXPECT_TRUE(reply[0]["userInfo"]["id"].is_string());
    // The catch-all hears the same event with the same arguments, just before its handler.
    auto named = std::find(rec.log.begin(), rec.log.end(), "event:init_session");
    ASSERT_NE(named, rec.log.begin());
    EXPECT_EQ(*(named - 1), "any:init_session");
    ASSERT_EQ(rec.any.size(), 1u);
    EXPECT_EQ(rec.any[0].second, reply);

    // The server's log lines reach us through a pipe that may lag its reply.
    ASSERT_TRUE(server.WaitFor(
        [](const Json& j) { return j["type"] == "message" && j["event"] == "init_session"; }, 2s));
    auto logs = server.Messages("log");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0]["args"][0]["event"], "early");
    auto inits = server.Messages("init_session");
    ASSERT_EQ(inits.size(), 1u);
    EXPECT_EQ(inits[0]["args"][0], init);

    client.Disconnect();
    ASSERT_TRUE(PumpUntil([&] { return rec.Has("disconnect:io client disconnect"); }, 2s));
    auto gone = server.WaitFor([](const Json& j) { return j["type"] == "disconnect"; }, 2s);
    ASSERT_TRUE(gone);
    EXPECT_EQ((*gone)["reason"], "client namespace disconnect");
    EXPECT_FALSE(client.IsConnected());
    EXPECT_EQ(client.DroppedCount(), 0u);
}

TEST_F(SocketIOClientTest, HandlersRunOnTheMainThreadAndMayRemoveEachOther) {
    NodeServer server;
    ASSERT_TRUE(server.StartTelemetry());
    SocketIOClient client(Options(server.Url()));
    auto mainId = std::this_thread::get_id();
    std::vector<std::string> calls;
    bool offMain = false;
    SocketIOClient::HandlerId third = 0;
    client.OnConnect([&] {
        offMain |= std::this_thread::get_id() != mainId;
        client.Emit("init_session", Json::array({Json::object()}));
    });
    client.On("init_session", [&](const Json&) {
        offMain |= std::this_thread::get_id() != mainId;
        calls.push_back("first");
        client.Off(third);
        throw std::runtime_error("handler broke");
    });
    client.On("init_session", [&](const Json&) { calls.push_back("second"); });
    third = client.On("init_session", [&](const Json&) { calls.push_back("third"); });
    client.Connect();
    ASSERT_TRUE(PumpUntil([&] { return calls.size() >= 2; }, 5s));
    PumpUntil([] { return false; }, 100ms);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(offMain);
    EXPECT_TRUE(Log::ContainsError("handler broke"));
}

TEST_F(SocketIOClientTest, AnAcknowledgedEventIsAnsweredOnceAndALostLinkSaysSo) {
    NodeServer server;
    ASSERT_TRUE(server.StartTelemetry());
    SocketIOClient client(Options(server.Url()));
    Recorder rec;
    rec.Attach(client);
    std::vector<std::string> answers;
    auto answer = [&](const std::string& what) {
        return [&answers, what](bool acked, const Json& args) {
            answers.push_back(what + (acked ? " acked " + args.dump() : " lost"));
        };
    };
    // Asked before the connection exists: the answer comes once it is up.
    client.EmitWithAck("log", Json::array({{{"event", "a"}, {"eventId", "e1"}}}), answer("a"));
    client.Connect();
    client.EmitWithAck("log", Json::array({{{"event", "b"}, {"eventId", "e2"}}}), answer("b"));
    ASSERT_TRUE(PumpUntil([&] { return answers.size() == 2; }, 5s));
    EXPECT_EQ(answers, (std::vector<std::string>{R"(a acked [{"eventId":"e1"}])",
                                                 R"(b acked [{"eventId":"e2"}])"}));
    EXPECT_EQ(client.PendingAcks(), 0u);
    auto asked = server.Messages("log");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0]["ack"], true);

    // The server never answers this one; the link goes first, and the handler hears so once.
    client.EmitWithAck("user_info", Json::array({{{"userId", "1"}}}), answer("c"));
    ASSERT_TRUE(server.WaitFor(
        [](const Json& j) { return j["type"] == "message" && j["event"] == "user_info"; }, 2s));
    EXPECT_EQ(client.PendingAcks(), 1u);
    server.Kill();
    ASSERT_TRUE(PumpUntil([&] { return answers.size() == 3; }, 3s));
    EXPECT_EQ(answers.back(), "c lost");
    EXPECT_TRUE(rec.Has("disconnect:transport close"));
    EXPECT_EQ(client.PendingAcks(), 0u);
    // A plain event asks for nothing.
    client.Emit("log", Json::array({{{"event", "plain"}}}));
    EXPECT_EQ(client.PendingAcks(), 0u);
}

TEST_F(SocketIOClientTest, ReconnectsAfterAServerRestartWithTheSessionQuery) {
    NodeServer server;
    ASSERT_TRUE(server.StartTelemetry());
    int port = server.Port();
    SocketIOClient client(Options(server.Url()));
    Recorder rec;
    rec.Attach(client);
    // As the telemetry connection does: the next handshake names the previous socket.
    std::vector<std::string> ids;
    client.OnConnect([&] {
        ids.push_back(client.Id());
        client.RemoveQuery("session");
        client.SetQuery("session", client.Id());
    });
    client.Connect();
    ASSERT_TRUE(PumpUntil([&] { return ids.size() == 1; }, 5s));

    server.Kill();
    ASSERT_TRUE(PumpUntil([&] { return rec.Has("disconnect:transport close"); }, 3s));
    EXPECT_FALSE(client.IsConnected());
    client.Emit("log", Json::array({{{"event", "while_down"}}}));
    // Let at least one attempt fail against the closed port.
    ASSERT_TRUE(PumpUntil([&] { return rec.Has("error"); }, 3s));

    ASSERT_TRUE(server.StartTelemetry(port));
    ASSERT_TRUE(PumpUntil([&] { return ids.size() == 2; }, 8s));
    EXPECT_NE(ids[1], ids[0]);

    // The order the JS client gives: disconnect, failed attempts, reconnect(n), connect.
    auto reconnect = std::find_if(rec.log.begin(), rec.log.end(),
                                  [](const std::string& s) { return s.starts_with("reconnect:"); });
    ASSERT_NE(reconnect, rec.log.end());
    EXPECT_GE(std::stoi(reconnect->substr(10)), 2);
    EXPECT_EQ(*(reconnect + 1), "connect");

    auto hello = server.WaitFor([](const Json& j) { return j["type"] == "connect"; }, 2s);
    ASSERT_TRUE(hello);
    EXPECT_EQ((*hello)["query"]["session"], ids[0]);
    EXPECT_TRUE(server.WaitFor(LogWith("event", "while_down"), 2s));
}

TEST_F(SocketIOClientTest, DetectsAFrozenServerByItsMissingPings) {
    NodeServer server;
    ASSERT_TRUE(server.StartTelemetry(0, {"--ping-interval", "300", "--ping-timeout", "400"}));
    SocketOptions o = Options(server.Url());
    o.timeout = 1000;
    SocketIOClient client(o);
    Recorder rec;
    rec.Attach(client);
    client.Connect();
    ASSERT_TRUE(PumpUntil([&] { return rec.Has("connect"); }, 5s));
    // Pings are answered: the link outlives several ping intervals.
    PumpUntil([] { return false; }, 1200ms);
    EXPECT_FALSE(rec.Has("disconnect:ping timeout"));
    EXPECT_TRUE(client.IsConnected());

    // The TCP link stays up; only the missing pings (deadline 700 ms) can tell.
    server.Signal(SIGSTOP);
    ASSERT_TRUE(PumpUntil([&] { return rec.Has("disconnect:ping timeout"); }, 5s));
    server.Signal(SIGCONT);
    ASSERT_TRUE(PumpUntil([&] { return rec.Count("connect") == 2; }, 8s));
}

// Emits wait for the frame's hand-over, or go when many wait; a disconnect hands over what
// came before it. Nothing here runs a frame or drains: 600 events, then the disconnect.
TEST_F(SocketIOClientTest, SendsEveryEventInOrderBeforeADisconnectWithoutAFrame) {
    NodeServer server;
    ASSERT_TRUE(server.StartTelemetry());
    SocketIOClient client(Options(server.Url()));
    Recorder rec;
    rec.Attach(client);
    client.Connect();
    ASSERT_TRUE(PumpUntil([&] { return rec.Has("connect"); }, 5s));
    constexpr int kEvents = 600;
    for (int i = 0; i < kEvents; ++i) {
        client.Emit("log", Json::array({{{"n", std::to_string(i)}}}));
    }
    client.Disconnect();
    ASSERT_TRUE(PumpUntil([&] { return rec.Has("disconnect:io client disconnect"); }, 2s));
    ASSERT_TRUE(server.WaitFor([](const Json& j) { return j["type"] == "disconnect"; }, 3s));
    auto logs = server.Messages("log");
    ASSERT_EQ(logs.size(), static_cast<size_t>(kEvents));
    for (int i = 0; i < kEvents; ++i) {
        ASSERT_EQ(logs[static_cast<size_t>(i)]["args"][0]["n"], std::to_string(i)) << i;
    }
}

TEST_F(SocketIOClientTest, DropsEventsOverTheServersLimitAndKeepsTheConnection) {
    NodeServer server;
    ASSERT_TRUE(server.StartTelemetry(0, {"--max-payload", "1000"}));
    SocketIOClient client(Options(server.Url()));
    Recorder rec;
    rec.Attach(client);
    // Buffered before the server's limit is known, checked when flushed.
    client.Emit("log", Json::array({{{"big", std::string(1500, 'a')}}}));
    client.Emit("log", Json::array({{{"n", "1"}}}));
    client.Connect();
    ASSERT_TRUE(PumpUntil([&] { return rec.Has("connect"); }, 5s));

    // 1000 bytes exactly is allowed; one more is not.
    std::string fits(1000 - std::string("42[\"log\",{\"s\":\"\"}]").size(), 'b');
    client.Emit("log", Json::array({{{"s", fits}}}));
    client.Emit("log", Json::array({{{"s", fits + "b"}}}));
    client.Emit("log", Json::array({{{"n", "2"}}}));
    ASSERT_TRUE(server.WaitFor(LogWith("n", "2"), 3s));

    auto logs = server.Messages("log");
    ASSERT_EQ(logs.size(), 3u);
    EXPECT_EQ(logs[0]["args"][0]["n"], "1");
    EXPECT_EQ(logs[1]["args"][0]["s"], fits);
    EXPECT_EQ(client.DroppedCount(), 2u);
    EXPECT_TRUE(Log::ContainsError("over the server's limit of 1000"));
    PumpUntil([&] { return rec.errors.size() >= 2; }, 1s);
    EXPECT_EQ(rec.errors.size(), 2u);
    EXPECT_FALSE(rec.Has("disconnect:transport error"));
    EXPECT_TRUE(client.IsConnected());
}

TEST_F(SocketIOClientTest, BoundsTheSendBufferWhileDown) {
    NodeServer server;
    ASSERT_TRUE(server.StartTelemetry());
    SocketOptions o = Options(server.Url());
    o.sendBufferLimit = 3;
    SocketIOClient client(o);
    Recorder rec;
    rec.Attach(client);
    for (int i = 0; i < 5; ++i) {
        client.Emit("log", Json::array({{{"n", std::to_string(i)}}}));
    }
    client.Connect();
    ASSERT_TRUE(PumpUntil([&] { return rec.Has("connect"); }, 5s));
    ASSERT_TRUE(server.WaitFor(LogWith("n", "4"), 3s));
    auto logs = server.Messages("log");
    ASSERT_EQ(logs.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(logs[i]["args"][0]["n"], std::to_string(i + 2));
    }
    EXPECT_EQ(client.DroppedCount(), 2u);
}

TEST_F(SocketIOClientTest, SurvivesMalformedAndOversizeFramesFromABadPeer) {
    NodeServer peer;
    ASSERT_TRUE(peer.Start("bad-peer.js", {"--port", "0", "--oversize", "200000"}));
    SocketOptions o = Options(peer.Url());
    o.maxIncomingMessage = 64 * 1024;
    SocketIOClient client(o);
    Recorder rec;
    rec.Attach(client,
               {"after_garbage", "ok", "deep", "bin", "bin2", "other_ns", "ackid", "huge", "1"});
    client.Connect();
    bool both = PumpUntil([&] { return rec.Count("event:after_garbage") == 2; }, 8s);
    ASSERT_TRUE(both) << ::testing::PrintToString(rec.log);

    // Garbage is skipped without dropping the link; the oversize message drops it, and the
    // client comes back on its own.
    ASSERT_EQ(rec.events.size(), 2u) << ::testing::PrintToString(rec.log);
    EXPECT_EQ(rec.events[0].second[0]["conn"], 1);
    EXPECT_EQ(rec.events[1].second[0]["conn"], 2);
    auto firstLoss = std::find(rec.log.begin(), rec.log.end(), "disconnect:transport error");
    ASSERT_NE(firstLoss, rec.log.end());
    EXPECT_EQ(std::count_if(rec.log.begin(), firstLoss,
                            [](const std::string& s) { return s.starts_with("disconnect"); }),
              0);
    EXPECT_TRUE(Log::ContainsError("malformed frame"));
    // A cut frame is quoted without the token it holds.
    EXPECT_TRUE(Log::ContainsError(R"({"accessToken":"***","userInfo":)"));
    EXPECT_FALSE(Log::Contains("tok-GARBAGE-SECRET"));
    EXPECT_TRUE(Log::ContainsError("binary"));
    // Events without a handler reach the catch-all, which hears no notification and no
    // reserved name.
    std::vector<std::string> heard;
    for (const auto& [name, args] : rec.any)
        heard.push_back(name);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "no_such_event"), 2);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "7"), 2);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "after_garbage"), 2);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "reconnect"), 0);
    EXPECT_TRUE(Log::ContainsError("over 65536 bytes"));
    // Every attachment was consumed as an attachment, never parsed as a packet.
    EXPECT_FALSE(Log::ContainsError("AQID"));
}

// A server faster than the main thread: what waits for it is bounded in bytes, the rest is
// dropped and counted with one warning a second, and the connect notice is never dropped.
TEST_F(SocketIOClientTest, BoundsWhatWaitsForTheMainThreadUnderAFlood) {
    NodeServer peer;
    ASSERT_TRUE(peer.Start("bad-peer.js", {"--port", "0", "--flood", "1"}));
    SocketOptions o = Options(peer.Url());
    o.maxQueuedIncoming = 64 * 1024;
    SocketIOClient client(o);
    Recorder rec;
    rec.Attach(client, {"user_info"});
    client.Connect();
    // The main thread is busy elsewhere while the flood comes in.
    auto busyUntil = std::chrono::steady_clock::now() + 3s;
    while (client.DroppedIncomingCount() < 1000 && std::chrono::steady_clock::now() < busyUntil) {
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_GE(client.DroppedIncomingCount(), 1000u);
    int warnings = 0;
    for (const auto& line : Log::Captured()) {
        warnings += line.text.find("the game is behind the server") != std::string::npos;
    }
    EXPECT_EQ(warnings, 1);
    // Nothing comes after the disconnect, so what is handled up to its notice is what waited:
    // within the bound, a "user_info" frame being over 250 bytes of JSON.
    client.Disconnect();
    std::this_thread::sleep_for(200ms);
    ASSERT_TRUE(PumpUntil([&] { return rec.Has("disconnect:io client disconnect"); }, 5s));
    EXPECT_EQ(rec.log.front(), "connect");
    EXPECT_GT(rec.Count("event:user_info"), 0);
    EXPECT_LE(rec.Count("event:user_info"), 64 * 1024 / 250 + 1);
}

TEST_F(SocketIOClientTest, ARefusedConnectionWaitsForTheAppToConnectAgain) {
    NodeServer peer;
    ASSERT_TRUE(peer.Start("bad-peer.js", {"--port", "0", "--refuse", "1"}));
    SocketIOClient client(Options(peer.Url()));
    Recorder rec;
    rec.Attach(client);
    client.Connect();
    ASSERT_TRUE(PumpUntil([&] { return rec.Has("error"); }, 3s));
    EXPECT_EQ(rec.errors[0], "connect refused: unauthorized");
    // No retry on the backoff (its first delay is at most 1.5 s): the server said no.
    PumpUntil([] { return false; }, 1700ms);
    EXPECT_FALSE(rec.Has("connect"));
    auto connects = [&] {
        auto lines = peer.Lines();
        return std::count_if(lines.begin(), lines.end(),
                             [](const Json& j) { return j.value("type", "") == "connect"; });
    };
    EXPECT_EQ(connects(), 1);
    client.Connect();
    ASSERT_TRUE(PumpUntil([&] { return connects() == 2; }, 3s));
}

TEST_F(SocketIOClientTest, GivesUpAnAttemptThatNeverAnswersAndShutsDownPromptly) {
    // A listener that never accepts: TCP connects through the backlog, the upgrade never comes.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(fd, 8), 0);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    std::string url = "ws://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/socket.io/";

    Recorder rec;
    auto started = std::chrono::steady_clock::now();
    {
        SocketOptions o = Options(url);
        o.timeout = 300;
        SocketIOClient client(o);
        rec.Attach(client);
        client.Connect();
        ASSERT_TRUE(PumpUntil([&] { return rec.Has("error"); }, 3s));
        EXPECT_NE(rec.errors[0].find("timeout"), std::string::npos) << rec.errors[0];
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
    ::close(fd);

    // Unusable addresses are reported, not thrown.
    SocketIOClient bad(Options("ftp://nowhere/"));
    Recorder badRec;
    badRec.Attach(bad);
    bad.Connect();
    ASSERT_TRUE(PumpUntil([&] { return badRec.Has("error"); }, 2s));
    EXPECT_NE(badRec.errors[0].find("unsupported scheme"), std::string::npos);
}

}  // namespace
}  // namespace platform::net
