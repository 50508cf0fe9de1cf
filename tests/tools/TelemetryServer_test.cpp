// The local telemetry server's answers, driven through our own client.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/net/SocketIOClient.h"
#include "support/NodeServer.h"
#include "support/Requirement.h"

namespace {

using namespace std::chrono_literals;
using platform::Json;
using platform::net::SocketIOClient;
using testing_support::NodeServer;
using testing_support::PumpUntil;

// One player: a connected client that keeps the last reply of each event.
struct Player {
    // The handlers set up in the constructor capture this, so a Player has to stay at the address
    // where it was built.
    std::unique_ptr<SocketIOClient> client;
    // Each reply overwrites the one before it. Reading an event that never arrived gives a null
    // Json, because operator[] creates the entry.
    std::map<std::string, Json> last;
    // Tells a fresh reply from an old one with the same content, which last alone could not do.
    std::map<std::string, int> count;

    // Handlers are registered before Connect, so they are in place before any reply can come in.
    explicit Player(const std::string& url) {
        platform::net::SocketOptions o;
        o.url = url;
        client = std::make_unique<SocketIOClient>(o);
        // Ask can only wait for names in this list. update_property and fetch_rank are missing
        // because both are answered by update_rank.
        for (const char* e : {"init_session", "game_session", "leader_board", "my_rank",
                              "range_board", "rank_notify", "update_rank", "user_info"}) {
            std::string name = e;
            client->On(name, [this, name](const Json& args) {
                last[name] = args.at(0);
                ++count[name];
            });
        }
        client->Connect();
    }

    // Sends and waits for the next reply of that event.
    Json Ask(const std::string& event, const Json& msg, const std::string& reply) {
        // Taken before sending, so an earlier reply cannot satisfy the wait. For a's second
        // init_session the count is 1 here, and the wait ends when it reaches 2.
        int before = count[reply];
        client->Emit(event, Json::array({msg}));
        // A timeout is a non-fatal failure, so the test goes on with the previous reply, or with
        // null if there was none.
        EXPECT_TRUE(PumpUntil([&] { return count[reply] > before; }, 3s)) << event;
        return last[reply];
    }
};

// A null token asks for a new user, while a token from an earlier reply resumes that user.
Json Init(const Json& token) {
    return {{"accessToken", token},  {"platform", 4},       {"version", 1},
            {"timeZone", "UTC"},     {"advertId", nullptr}, {"remoteConfigId", 0},
            {"launchCount", 1},      {"packageName", "q"},  {"appId", 1},
            {"properties", {"name"}}};
}

TEST(TelemetryServer, AnswersSessionsLeaderboardsAndUserRequests) {
    QUIBBLE_REQUIRE_TELEMETRY_SERVER();
    platform::MainThread::Clear();
    // Declared before the players, so it is destroyed after them and outlives their clients.
    NodeServer server;
    ASSERT_TRUE(server.StartTelemetry());
    Player a(server.Url());
    Player b(server.Url());

    Json sa = a.Ask("init_session", Init(nullptr), "init_session");
    Json sb = b.Ask("init_session", Init(nullptr), "init_session");
    ASSERT_TRUE(sa["accessToken"].is_string());
    std::string idA = sa["userInfo"]["id"], idB = sb["userInfo"]["id"];
    EXPECT_NE(idA, idB);
    // The name was requested but is not set yet, so the result is an empty object.
    EXPECT_EQ(sa["userInfo"]["properties"], Json::object());

    // The token names the same user on the next session.
    Json again = a.Ask("init_session", Init(sa["accessToken"]), "init_session");
    EXPECT_EQ(again["userInfo"]["id"], idA);
    EXPECT_EQ(again["accessToken"], sa["accessToken"]);

    // Game sessions keep their id once the client sends it back.
    Json g1 = a.Ask("game_session",
                    {{"sessionTime", 1.5},
                     {"launchCount", 1},
                     {"sessionId", nullptr},
                     {"actions", Json::array()}},
                    "game_session");
    ASSERT_TRUE(g1["id"].is_string());
    Json g2 = a.Ask("game_session",
                    {{"sessionTime", 9.0},
                     {"launchCount", 1},
                     {"sessionId", g1["id"]},
                     {"actions", Json::array()}},
                    "game_session");
    EXPECT_EQ(g2["id"], g1["id"]);

    // Scores are the leaderboard_<id> properties.
    Json ra = a.Ask(
        "update_property",
        {{"keyValues", {{"leaderboard_1", "50"}, {"name", "Ann"}}}, {"properties", Json::array()}},
        "update_rank");
    // The total is 1 although two players are connected, since b has no score on this board yet.
    EXPECT_EQ(ra, (Json{{"id", idA}, {"rank", 1}, {"total", 1}, {"leaderBoardId", 1}}));
    Json rb = b.Ask("update_property",
                    {{"keyValues", {{"leaderboard_1", "70"}}}, {"properties", Json::array()}},
                    "update_rank");
    // The higher score ranks first: 70 passes 50, so b takes rank 1 of 2.
    EXPECT_EQ(rb["rank"], 1);
    EXPECT_EQ(rb["total"], 2);
    // The notice is a separate event from the update_rank reply that ended Ask, so it needs its
    // own wait.
    EXPECT_TRUE(PumpUntil([&] { return b.count["rank_notify"] == 1; }, 2s));
    EXPECT_EQ(b.last["rank_notify"]["below"]["id"], idA);

    Json board = a.Ask("leader_board",
                       {{"leaderBoardId", 1}, {"from", 0}, {"to", 9}, {"properties", {"name"}}},
                       "leader_board");
    // The range 0 to 9 reaches past the end, and only the two existing entries come back.
    // Positions count from 0 but ranks from 1.
    ASSERT_EQ(board["userInfos"].size(), 2u);
    EXPECT_EQ(board["userInfos"][0]["id"], idB);
    EXPECT_EQ(board["userInfos"][0]["rank"], 1);
    EXPECT_EQ(board["userInfos"][1]["properties"], (Json{{"name", "Ann"}}));
    EXPECT_EQ(board["leaderBoardId"], 1);

    Json mine =
        a.Ask("my_rank",
              {{"leaderBoardId", 1}, {"above", 1}, {"below", 1}, {"properties", Json::array()}},
              "my_rank");
    // One neighbour is requested on each side, but a is last, so the list is b and then a.
    ASSERT_EQ(mine["userInfos"].size(), 2u);
    EXPECT_EQ(mine["userInfos"][1]["id"], idA);
    EXPECT_EQ(mine["userInfos"][1]["rank"], 2);

    Json range = a.Ask("range_board",
                       {{"leaderBoardId", 1},
                        {"startScore", 0.0},
                        {"startScoreInclusive", true},
                        {"endScore", 70.0},
                        {"endScoreInclusive", false},
                        {"offset", 0},
                        {"count", 10},
                        {"properties", Json::array()}},
                       "range_board");
    // The end score is exclusive, so b's 70 falls outside and only a's 50 matches.
    ASSERT_EQ(range["userInfos"].size(), 1u);
    EXPECT_EQ(range["userInfos"][0]["id"], idA);
    EXPECT_EQ(range["count"], 1);

    Json fetched = b.Ask("fetch_rank", {{"leaderBoardId", 1}, {"userId", idA}}, "update_rank");
    // b asks about a, whose rank has dropped from 1 to 2 since its own update.
    EXPECT_EQ(fetched, (Json{{"id", idA}, {"rank", 2}, {"total", 2}, {"leaderBoardId", 1}}));

    Json info = b.Ask("user_info", {{"userId", idA}, {"properties", {"name"}}}, "user_info");
    EXPECT_EQ(info["userId"], idA);
    EXPECT_EQ(info["userInfo"]["properties"], (Json{{"name", "Ann"}}));
    Json nobody =
        b.Ask("user_info", {{"userId", "nobody"}, {"properties", Json::array()}}, "user_info");
    // An unknown id still gets a reply, with a null userInfo, so Ask does not time out.
    EXPECT_TRUE(nobody["userInfo"].is_null());

    // Every message received is one line of the server's log.
    EXPECT_EQ(server.Messages("update_property").size(), 2u);
    // Three in all: the first session of each player, and a's second one with its token.
    EXPECT_EQ(server.Messages("init_session").size(), 3u);
    platform::MainThread::Drain();
}

}  // namespace
