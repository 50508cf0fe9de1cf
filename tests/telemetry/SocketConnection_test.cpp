/*
 * Drives a SocketConnection over a fake network: a test fires server events or connection changes
 * on the fake socket, then reads what the bound objects recorded, what was sent and what was
 * logged. Probe is the connection under test and binds its own handlers; Listener and Pinged are
 * further objects bound to the same connection. The test class builds a new probe before each test
 * and keeps a pointer to the fake socket it opened, so the handler, open and close counts start
 * from a freshly created connection.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "FakeSocketManager.h"
#include "TelemetryObject.h"
#include "platform/Log.h"
#include "support/TestHost.h"
#include "telemetry/SocketConnection.h"
#include "telemetry/message/ServerMessages.h"

using com::ostrel::sdk::message::SCUserInfo;
using platform::Json;

namespace {
// Has fields that could be written as JSON but no event name of its own, so Send without an
// explicit name logs it and emits nothing.
struct Unmarked {
    int x = 1;
    template <class V>
    void Fields(V& v) {
        v("x", x);
    }
};

class Probe : public SocketConnection {
public:
    static void Bindings(EventTable<Probe>& t) {
        // Without an EventIO the event name comes from the parameter type: SCUserInfo binds this
        // handler to "user_info".
        t.On("OnUserInfo", &Probe::OnUserInfo);
        t.On("OnPair", EventIO{"pair"}, &Probe::OnPair);
        t.On("OnNothing", EventIO{"nothing"}, &Probe::OnNothing);
        // A handler that takes ConnectionEvents has no server event name. This one entry becomes
        // three socket handlers, which the handler counts below rely on.
        t.On("OnConnection", &Probe::OnConnection);
    }
    void OnUserInfo(const SCUserInfo& sc) {
        // Stored before the throw, so a "boom" message still leaves an entry in users.
        users.push_back(sc);
        if (sc.userId == "boom")
            throw std::runtime_error("handler failed on purpose");
    }
    void OnPair(int32_t a, std::string b) { pairs.emplace_back(a, b); }
    void OnNothing() { ++nothings; }
    void OnConnection(ConnectionEvents e) { connection.push_back(e); }

    // Register works from the static type of its argument, so the call is made here, where this is
    // a Probe* and Probe::Bindings is found.
    void RegisterOwnHandlers() override { Register(this); }
    using SocketConnection::callbacks;

    std::vector<SCUserInfo> users;
    std::vector<std::pair<int32_t, std::string>> pairs;
    int nothings = 0;
    std::vector<ConnectionEvents> connection;
};

// Another object bound to the same connection.
struct Listener {
    static void Bindings(EventTable<Listener>& t) { t.On("OnConnection", &Listener::OnConnection); }
    void OnConnection(ConnectionEvents e) { seen.push_back(e); }
    std::vector<ConnectionEvents> seen;
};

struct Pinged {
    static void Bindings(EventTable<Pinged>& t) { t.On("Ping", EventIO{"ping_me"}, &Pinged::Ping); }
    void Ping() { ++pings; }
    int pings = 0;
};

class SocketConnectionTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        StartEmpty();
        // Creating the object opens the socket, so the host and its empty world must be up first,
        // and net.last() can be asked only after this line.
        probe = MakeObject<Probe>("Socket")->GetComponent<Probe>();
        socket = &net.last();
    }
    FakeNetwork net;
    Probe* probe = nullptr;
    FakeSocketManager* socket = nullptr;
};
}  // namespace

TEST_F(SocketConnectionTest, CreationOpensOnceAndBindsTheTable) {
    EXPECT_EQ(net.addresses, std::vector<std::string>{"http://127.0.0.1:3000/socket.io/"});
    EXPECT_EQ(socket->opens, 1);
    EXPECT_EQ(probe->gameObject().sceneName(), platform::kPersistentScene);
    // connect, disconnect, error, "reconnect", the catch-all; then user_info, pair, nothing, and
    // three for the connection handler.
    EXPECT_EQ(socket->HandlerCount(), 5u + 3u + 3u);
    // Neither Connect opens again: the first finds the socket open, and the one after Disconnect
    // does not reopen it. Opens stays at 1 while closes goes to 1.
    probe->Connect();
    probe->Disconnect();
    probe->Connect();
    EXPECT_EQ(socket->opens, 1);
    EXPECT_EQ(socket->closes, 1);
}

TEST_F(SocketConnectionTest, EventsReachHandlersWithTheirArguments) {
    // The JSON array is the argument list, and element 0 fills the handler's first parameter. The
    // pair event below spreads its two elements over a and b.
    socket->Fire("user_info", Json::parse(R"([{"userId":"u7","userInfo":{"id":"u7","rank":4}}])"));
    ASSERT_EQ(probe->users.size(), 1u);
    EXPECT_EQ(probe->users[0].userInfo->rank, 4);
    socket->Fire("pair", Json::parse(R"([3,"three"])"));
    socket->Fire("nothing", Json::array());
    EXPECT_EQ(probe->pairs, (std::vector<std::pair<int32_t, std::string>>{{3, "three"}}));
    EXPECT_EQ(probe->nothings, 1);
}

TEST_F(SocketConnectionTest, BadArgumentsAndThrowingHandlersAreLoggedAndContained) {
    // Element 0 fits a, but nothing is left for b, so the error names argument 1, counted from
    // zero, and OnPair is not called.
    socket->Fire("pair", Json::parse("[3]"));                     // too few arguments
    socket->Fire("user_info", Json::parse(R"(["text"])"));        // not an object
    socket->Fire("user_info", Json::parse(R"([{"userId":7}])"));  // wrong member type
    EXPECT_TRUE(probe->pairs.empty());
    EXPECT_TRUE(probe->users.empty());
    EXPECT_TRUE(platform::Log::ContainsError("Probe.OnPair failed: argument 1 is missing"));
    EXPECT_TRUE(platform::Log::ContainsError("Probe.OnUserInfo failed: argument 0.userId"));
    // This message decodes, so the handler does run and throws. The exception has to end in the
    // log; if it left Fire, the rest of the test would not run.
    socket->Fire("user_info", Json::parse(R"([{"userId":"boom"}])"));
    EXPECT_TRUE(platform::Log::ContainsError("handler failed on purpose"));
    socket->Fire("pair", Json::parse(R"([1,"ok"])"));  // still bound
    EXPECT_EQ(probe->pairs.size(), 1u);
}

TEST_F(SocketConnectionTest, UnknownServerEventsAreLoggedAndChangeNothing) {
    auto unknownLines = [] {
        int n = 0;
        for (const auto& line : platform::Log::Captured())
            n += line.text.starts_with("Receive unknown event: ");
        return n;
    };
    // The log line gives the event name and the number of arguments but not their content, so a
    // token inside an argument stays out of the log.
    socket->Fire("mystery", Json::parse(R"([{"accessToken":"tok-SECRET"},2])"));
    EXPECT_TRUE(platform::Log::ContainsError(
        R"(Receive unknown event: "mystery" with 2 arguments, ignored (1 so far))"));
    EXPECT_FALSE(platform::Log::Contains("tok-SECRET"));
    EXPECT_TRUE(probe->users.empty());
    EXPECT_TRUE(probe->pairs.empty());
    EXPECT_EQ(probe->nothings, 0);

    // Bound events, also those of another bound object, are not unknown; after UnRegister they
    // are.
    socket->Fire("pair", Json::parse(R"([1,"one"])"));
    Pinged named;
    probe->Register(&named);
    socket->Fire("ping_me", Json::array());
    EXPECT_EQ(named.pings, 1);
    EXPECT_EQ(unknownLines(), 1);
    probe->UnRegister(&named);
    // The only handler for this event is gone, so the same event now counts as unknown: the second
    // line, and the second event in the running total.
    socket->Fire("ping_me", Json::array());
    EXPECT_EQ(named.pings, 1);
    EXPECT_EQ(unknownLines(), 2);

    // A flood is counted, not written line by line: a burst, then a line a second with what
    // was held back; a long name is cut short.
    for (int i = 0; i < 1998; ++i)
        socket->Fire(std::string(500, 'x'), Json::array());
    // The two earlier unknown events and these 1998 make 2000. Ten lines are out by now, eight of
    // them from this loop, so 1990 were held back.
    EXPECT_EQ(unknownLines(), 10);
    // Waits a little over a second so that the next line is due. It reports 2000 + 1 = 2001 events
    // so far and 2000 - 10 = 1990 not logged.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    socket->Fire("late", Json::array());
    EXPECT_EQ(unknownLines(), 11);
    EXPECT_TRUE(platform::Log::Contains(
        R"("late" with 0 arguments, ignored (2001 so far) (1990 more like it not logged))"));
    EXPECT_TRUE(platform::Log::Contains("\"" + std::string(32, 'x') + "...\" with 0 arguments"));
    EXPECT_FALSE(platform::Log::Contains(std::string(33, 'x')));
}

TEST_F(SocketConnectionTest, ConnectionHandlersAndTheSessionQuery) {
    socket->ConnectAs("sid-1");
    EXPECT_TRUE(probe->IsConnected());
    EXPECT_EQ(socket->query, (std::map<std::string, std::string>{{"session", "sid-1"}}));
    socket->Notify(SocketEventType::Disconnect);
    EXPECT_FALSE(probe->IsConnected());
    socket->Notify(SocketEventType::Error);
    // Arrives as a server event, not as a connection change. It restores the connected state but
    // notifies no handler, so the list at the end has nothing between Error and the second
    // Connected.
    socket->Fire("reconnect", Json::array({1}));
    EXPECT_TRUE(probe->IsConnected());
    socket->ConnectAs("sid-2");
    // The second session replaces the first under the same key, and the socket's query follows the
    // headers.
    EXPECT_EQ(probe->Headers().values(),
              (std::map<std::string, std::string>{{"session", "sid-2"}}));
    EXPECT_EQ(socket->query, probe->Headers().values());
    EXPECT_EQ(probe->connection, (std::vector<ConnectionEvents>{
                                     ConnectionEvents::Connected, ConnectionEvents::Disconnected,
                                     ConnectionEvents::Error, ConnectionEvents::Connected}));
}

TEST_F(SocketConnectionTest, RegisterOnceAndUnRegisterEverything) {
    Listener listener;
    const size_t before = socket->HandlerCount();
    probe->Register(&listener);
    // A repeated Register adds nothing, and the probe is already bound through
    // RegisterOwnHandlers. Only the first call counts: one table entry, three handlers.
    probe->Register(&listener);
    probe->Register(probe);
    EXPECT_EQ(socket->HandlerCount(), before + 3);
    ASSERT_NE(probe->CallbacksOf(&listener), nullptr);
    EXPECT_EQ(probe->CallbacksOf(&listener)->size(), 3u);
    EXPECT_FALSE(probe->CallbacksOf(&listener)->front().Event.has_value());
    socket->ConnectAs("sid-1");
    EXPECT_EQ(listener.seen.size(), 1u);
    probe->UnRegister(&listener);
    // The second UnRegister finds nothing to remove and must leave the probe's own handlers alone,
    // so the count returns exactly to its earlier value.
    probe->UnRegister(&listener);
    EXPECT_EQ(socket->HandlerCount(), before);
    socket->ConnectAs("sid-2");
    socket->Notify(SocketEventType::Error);
    EXPECT_EQ(listener.seen.size(), 1u);
    // The type is spelled out because it cannot be deduced from nullptr. A null object is ignored.
    probe->Register<Listener>(nullptr);
    EXPECT_EQ(socket->HandlerCount(), before);
}

TEST_F(SocketConnectionTest, SendUsesTheTypesEventName) {
    SCUserInfo msg{.userInfo = {}, .userId = "u1"};
    probe->Send(&msg);
    probe->Send("custom", &msg);
    // Of the four Send calls, this null message and the Unmarked one put nothing on the socket, so
    // two messages are expected.
    probe->Send(static_cast<const SCUserInfo*>(nullptr));
    Unmarked unmarked;
    probe->Send(&unmarked);
    ASSERT_EQ(socket->sent.size(), 2u);
    EXPECT_EQ(socket->sent[0].event, "user_info");
    // The message travels as the single element of an argument list, and the unset userInfo is
    // written as null, not left out.
    EXPECT_EQ(platform::ToCompactText(socket->sent[0].args),
              R"([{"userInfo":null,"userId":"u1"}])");
    EXPECT_EQ(socket->sent[1].event, "custom");
    EXPECT_TRUE(platform::Log::Contains("Emit unknown event: "));
    EXPECT_TRUE(platform::Log::Contains("Unmarked"));
}

TEST_F(SocketConnectionTest, ClosesOnQuitOnly) {
    // The quit message by itself closes nothing; the one close comes when the object is destroyed
    // after it. The fake socket is read after that, so it has to outlive the probe.
    host->world().SendQuit();
    EXPECT_EQ(socket->closes, 0);
    host->world().DestroyAtOnce(&probe->gameObject());
    EXPECT_EQ(socket->closes, 1);
}
