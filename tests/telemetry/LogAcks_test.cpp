// "telemetry.acks": logs carry an event id and go out again after a reconnect until the server
// acknowledges them; without the setting the wire stays the plain one.
#include <gtest/gtest.h>

#include "FakeSdks.h"
#include "FakeSocketManager.h"
#include "TelemetryObject.h"
#include "platform/Config.h"
#include "support/TestHost.h"
#include "telemetry/OstrelLogger.h"
#include "telemetry/ServerLogger.h"

using platform::Json;

namespace {
class LogAcksTest : public HostTest {
protected:
    void Launch(Json telemetry) {
        StopGame();
        StartEmpty();
        Json root = platform::Config::Root();
        root["telemetry"] = std::move(telemetry);
        platform::Config::Set(root);
        sdks = std::make_unique<FakeSdks>();
        MakeObject<OstrelLogger, ServerLogger>("Telemetry");
        server = ServerLogger::Instance;
        socket = &net.last();
        // The session opens once the first frame has run.
        host->StepFrames(1);
    }
    void TearDown() override {
        HostTest::TearDown();
        sdks.reset();
    }
    void Play(int level) { server->Log("log_play", LogParams{"level", level, "state", "PLAY"}); }
    // The events of every frame sent so far, in order: "init_session" or "log:<eventId>".
    std::vector<std::string> Wire() const {
        std::vector<std::string> out;
        for (const auto& s : socket->sent) {
            out.push_back(s.event == "log" ? "log:" + s.args[0].value("eventId", "-") : s.event);
        }
        return out;
    }
    std::string IdOf(size_t sentIndex) const {
        return socket->sent.at(sentIndex).args[0].value("eventId", "");
    }
    FakeNetwork net;
    std::unique_ptr<FakeSdks> sdks;
    ServerLogger* server = nullptr;
    FakeSocketManager* socket = nullptr;
};
}  // namespace

TEST_F(LogAcksTest, OffByDefaultTheLogIsThePlainOneWithoutAnId) {
    Launch(Json::object());
    socket->ConnectAs("s1");
    Play(3);
    ASSERT_EQ(socket->sent.size(), 2u);
    EXPECT_EQ(platform::ToCompactText(socket->sent[1].args[0]),
              R"({"level":"3","state":"PLAY","event":"log_play"})");
    EXPECT_TRUE(socket->acks.empty()) << "no acknowledgement asked";
}

TEST_F(LogAcksTest, UnacknowledgedLogsGoAgainAfterTheReconnectWithTheirIds) {
    Launch({{"acks", true}});
    Play(1);  // before any connection: waits for it, after the session
    socket->ConnectAs("s1");
    Play(2);
    Play(3);
    ASSERT_EQ(socket->sent.size(), 4u);
    const std::string a = IdOf(1), b = IdOf(2), c = IdOf(3);
    EXPECT_EQ(platform::ToCompactText(socket->sent[2].args[0]),
              R"({"level":"2","state":"PLAY","event":"log_play","eventId":")" + b + "\"}");
    EXPECT_TRUE(a != b && b != c && a != c) << a << " " << b << " " << c;

    // The server stores the first; the link drops before it answers the other two. A log made
    // while down waits for the next connection as well.
    socket->AckOldest(Json::object({{"eventId", a}}));
    socket->Drop();
    Play(4);
    EXPECT_EQ(socket->sent.size(), 4u) << "nothing goes out while down";
    EXPECT_EQ(server->Outbox().Waiting(), 3u);
    socket->ConnectAs("s2");
    const std::vector<std::string> wire = Wire();
    std::vector<std::string> again(wire.begin() + 4, wire.end());
    ASSERT_EQ(again.size(), 4u);
    EXPECT_EQ(again[0], "init_session");
    EXPECT_EQ(again[1], "log:" + b);
    EXPECT_EQ(again[2], "log:" + c);
    EXPECT_NE(again[3], "log:" + a);

    // All answered: nothing is sent a third time.
    while (!socket->acks.empty()) {
        socket->AckOldest(Json::object());
    }
    EXPECT_EQ(server->Outbox().Waiting(), 0u);
    socket->Drop();
    socket->ConnectAs("s3");
    EXPECT_EQ(Wire().back(), "init_session");
}

TEST_F(LogAcksTest, ALongOutageKeepsTheNewestLogsWithinTheBound) {
    Launch({{"acks", true}});
    for (int i = 0; i < 1005; ++i) {
        Play(i);
    }
    EXPECT_EQ(server->Outbox().Waiting(), 1000u);
    EXPECT_EQ(server->Outbox().GivenUp(), 5u);
    socket->ConnectAs("s1");
    ASSERT_EQ(socket->sent.size(), 1001u);
    EXPECT_EQ(socket->sent[1].args[0].value("level", ""), "5") << "the oldest went";
    EXPECT_THROW(server->Log("x", LogParams{"eventId", "mine"}), std::invalid_argument);
}
