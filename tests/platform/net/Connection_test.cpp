// The connection as the browser drives it: one thread, a link that only records what it is
// asked, timers fired by hand.
#include "platform/net/Connection.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace platform::net {
namespace {

// Never answers on its own: a test plays the server by calling OnFrame, OnBroken or OnTimer on the
// connection.
struct FakeLink : Link {
    std::vector<std::string> opened;  // resources
    // The number of the latest socket. Frames and timers are handed back with it, so the
    // connection can tell them from those of a socket it has given up.
    uint64_t gen = 0;
    std::vector<std::string> sent;
    int closes = 0;
    // Holds the running timers only, one of each kind: starting a timer again replaces its entry,
    // and cancelling removes it.
    std::map<Timer, std::pair<int, uint64_t>> timers;  // ms, gen

    void Open(uint64_t g, std::string resource) override {
        gen = g;
        opened.push_back(std::move(resource));
    }
    void Send(std::string text, bool, bool) override { sent.push_back(std::move(text)); }
    void Close(bool) override { ++closes; }
    void StartTimer(Timer t, int ms, uint64_t g) override { timers[t] = {ms, g}; }
    void CancelTimer(Timer t) override { timers.erase(t); }
};

// Turns the callbacks into one list of texts, so that a test can compare the order across
// different kinds.
struct Recorder : Engine::Sink {
    std::vector<std::string> seen;
    void OnConnected(const std::string& id) override { seen.push_back("connected " + id); }
    void OnDisconnected(const std::string& r) override { seen.push_back("disconnected " + r); }
    void OnFailure(const std::string&) override { seen.push_back("failure"); }
    void OnReconnected(int attempt) override {
        seen.push_back("reconnected " + std::to_string(attempt));
    }
    void OnEvent(const std::string& name, Json) override { seen.push_back("event " + name); }
    void OnAck(uint64_t id, Json args) override {
        seen.push_back("ack " + std::to_string(id) + " " + args.dump());
    }
};

// The server's opening packet. Its interval and timeout add up to the 500 ms that the ping timer
// is expected to run.
constexpr const char* kOpen =
    R"(0{"sid":"e","pingInterval":300,"pingTimeout":200,"maxPayload":1000})";

class ConnectionTest : public ::testing::Test {
protected:
    // Equal delays and no random part make each retry wait exactly 100 ms. The buffer of two
    // events is small enough for a third to push one out.
    ConnectionTest() {
        SocketOptions o;
        o.url = "ws://127.0.0.1:9/";
        o.reconnectionDelay = 100;
        o.reconnectionDelayMax = 100;
        o.randomizationFactor = 0;
        o.sendBufferLimit = 2;
        connection = std::make_unique<Connection>(o, sink, link);
    }
    // Two steps: the transport opens with packet "0", then "40" confirms the connect and brings
    // the id "s1". Call it only after a socket has been opened, since it answers with that
    // socket's number.
    void Handshake() {
        connection->OnFrame(link.gen, true, kOpen);
        connection->OnFrame(link.gen, true, R"(40{"sid":"s1"})");
    }
    void Fire(Link::Timer t) {
        // The values are copied and the entry removed before the call, because the connection may
        // start the same timer again while handling it. at() throws if the timer is not running.
        auto [ms, gen] = link.timers.at(t);
        link.timers.erase(t);
        connection->OnTimer(t, gen);
    }

    // Declared before the connection, so that the link and the sink outlive it when the fixture is
    // torn down.
    FakeLink link;
    std::shared_ptr<Recorder> sink = std::make_shared<Recorder>();
    std::unique_ptr<Connection> connection;
};

TEST_F(ConnectionTest, BufferedEventsGoOutInOrderAfterTheConnectOldestDroppedFirst) {
    connection->SetQuery("session", "abc");
    connection->Emit("a", Json::array());
    connection->Emit("b", Json::array());
    // The third event exceeds the limit of two, so "a", the oldest, is dropped and counted.
    connection->Emit("c", Json::array());
    connection->Connect();
    ASSERT_EQ(link.opened.size(), 1u);
    EXPECT_NE(link.opened[0].find("session=abc"), std::string::npos) << link.opened[0];
    Handshake();
    EXPECT_EQ(link.sent, (std::vector<std::string>{"40", R"(42["b"])", R"(42["c"])"}));
    EXPECT_EQ(connection->DroppedCount(), 1u);
    EXPECT_EQ(connection->Id(), "s1");
    EXPECT_TRUE(connection->IsConnected());
    EXPECT_EQ(link.timers.count(Link::Timer::Connect), 0u) << "the connect timeout is void";
}

TEST_F(ConnectionTest, SilentServerIsLostAfterPingIntervalPlusTimeoutThenRetried) {
    connection->Connect();
    Handshake();
    EXPECT_EQ(link.timers.at(Link::Timer::Ping).first, 500);
    // "2" is the server's ping and "3" the answer to it.
    connection->OnFrame(link.gen, true, "2");
    EXPECT_EQ(link.sent.back(), "3");
    Fire(Link::Timer::Ping);
    EXPECT_FALSE(connection->IsConnected());
    EXPECT_EQ(sink->seen.back(), "disconnected ping timeout");
    EXPECT_EQ(link.timers.at(Link::Timer::Reconnect).first, 100);

    // A frame of the dropped socket changes nothing; the retry opens a new one.
    const uint64_t old = link.gen;
    connection->OnFrame(old, true, R"(42["late"])");
    Fire(Link::Timer::Reconnect);
    ASSERT_EQ(link.opened.size(), 2u);
    EXPECT_NE(link.gen, old);
    Handshake();
    // The event "late" is absent, and the reconnect is reported ahead of the new connect.
    EXPECT_EQ(sink->seen, (std::vector<std::string>{"connected s1", "disconnected ping timeout",
                                                    "reconnected 1", "connected s1"}));
}

TEST_F(ConnectionTest, OversizeMessageDropsTheConnectionAndDisconnectStopsRetrying) {
    connection->Connect();
    Handshake();
    connection->OnBroken(link.gen, "message too big", false, true);
    // The sink hears the general reason, not the text given by the link.
    EXPECT_EQ(sink->seen.back(), "disconnected transport error");
    EXPECT_EQ(link.closes, 1);
    // The loss has set up a retry; an explicit Disconnect has to cancel it, so no second socket is
    // opened.
    connection->Disconnect();
    EXPECT_EQ(link.timers.count(Link::Timer::Reconnect), 0u);
    EXPECT_EQ(link.opened.size(), 1u);
}

TEST_F(ConnectionTest, AnEventWithAnAckIdIsAnsweredByItsAckPacket) {
    connection->Emit("log", Json::array({Json::object({{"a", "1"}})}), 7);  // waits for the link
    connection->Connect();
    Handshake();
    connection->Emit("log", Json::array({Json::object({{"b", "2"}})}), 12);
    connection->Emit("plain", Json::array());
    // The ack id stands between the packet type and the list: "42" and 7 make "427[". An event
    // without an id has nothing there.
    EXPECT_EQ(link.sent, (std::vector<std::string>{"40", R"(427["log",{"a":"1"}])",
                                                   R"(4212["log",{"b":"2"}])", R"(42["plain"])"}));
    // "43" is an ack and 12 its id. The answers come in the opposite order to the events, so they
    // must be matched by id.
    connection->OnFrame(link.gen, true, R"(4312[{"eventId":"x"}])");
    connection->OnFrame(link.gen, true, "437[]");
    EXPECT_EQ(sink->seen, (std::vector<std::string>{"connected s1", R"(ack 12 [{"eventId":"x"}])",
                                                    "ack 7 []"}));
}

}  // namespace
}  // namespace platform::net
