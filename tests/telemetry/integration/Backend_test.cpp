// A leaderboard round trip of our client against the studio backend (scripts/backend), which
// scripts/test.d/backend starts and names in QUIBBLE_BACKEND_URL and QUIBBLE_BACKEND_NODES.
// Two players on two nodes: the game's client on the first, a bare socket on the second.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Config.h"
#include "platform/net/SocketIOClient.h"
#include "support/TestHost.h"
#include "support/WaitUntil.h"
#include "telemetry/OstrelLogger.h"
#include "telemetry/RemotePref.h"
#include "telemetry/ServerLogger.h"
#include "telemetry/TelemetryObject.h"

using namespace std::chrono_literals;
using namespace com::ostrel::sdk::message;
using platform::Json;

namespace {
std::vector<std::string> NodePorts() {
    std::vector<std::string> out;
    const char* v = std::getenv("QUIBBLE_BACKEND_NODES");
    // An unset variable is read as empty text and yields no ports; "3001,3002" would yield two.
    // SetUp takes fewer than two as having no backend.
    std::stringstream list(v ? v : "");
    for (std::string port; std::getline(list, port, ',');) {
        out.push_back(port);
    }
    return out;
}
std::string NodeUrl(const std::string& port) {
    return "http://127.0.0.1:" + port + "/socket.io/";
}

// Runs the game's client against the first node and collects its replies, one vector per kind, for
// the test to wait on and compare.
class BackendTest : public HostTest {
protected:
    void SetUp() override {
        // Checked first, so that a run without a backend sets up nothing more. GTEST_SKIP returns
        // from SetUp, and the test body is then not run.
        if (NodePorts().size() < 2) {
            GTEST_SKIP() << "runs in scripts/test.d/backend, against a started backend";
        }
        HostTest::SetUp();
        StartEmpty();
        Json root = platform::Config::Root();
        // The test never tells the client to connect, so the address must be in place before
        // MakeObject creates it.
        root["telemetry"]["serverAddress"] = NodeUrl(NodePorts()[0]);
        platform::Config::Set(root);
        MakeObject<OstrelLogger, ServerLogger>("Telemetry");
        game = ServerLogger::Instance;
        // The handlers append in order of arrival, so a reply's index tells which request it
        // belongs to.
        game->OnUpdateRank.push_back([this](const SCUpdateRank& r) { ranks.push_back(r); });
        game->OnLeaderBoard.push_back([this](const SCLeaderBoard& r) { boards.push_back(r); });
        game->OnRangeBoard.push_back([this](const SCRangeBoard& r) { ranges.push_back(r); });
        game->OnMyRank.push_back([this](const SCMyRank& r) { mine.push_back(r); });
        game->OnUserInfo.push_back([this](const SCUserInfo& r) { infos.push_back(r); });
    }
    // Steps one frame between checks, so the client goes on working while the test waits; a plain
    // sleep would stall it. By default it gives up after ten seconds.
    bool RunUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout = 10000ms) {
        return testing_support::WaitUntil(
            pred, timeout, [this] { host->StepFrames(1); }, 2ms);
    }
    static std::vector<std::string> Ids(const UserInfoArray& infos) {
        std::vector<std::string> out;
        for (const auto& u : infos.value_or(std::vector<UserInfo>{})) {
            // Gives entries such as "u1#2" for user u1 at rank 2, with "?" for a missing id. An
            // absent list gives the same empty result as an empty one.
            out.push_back(u.id.value_or("?") + "#" + std::to_string(u.rank));
        }
        return out;
    }

    ServerLogger* game = nullptr;
    std::vector<SCUpdateRank> ranks;
    std::vector<SCLeaderBoard> boards;
    std::vector<SCRangeBoard> ranges;
    std::vector<SCMyRank> mine;
    std::vector<SCUserInfo> infos;
};
}  // namespace

TEST_F(BackendTest, LeaderboardRoundTripAcrossTwoNodes) {
    // A board of its own for each run: the stack may hold boards of earlier runs.
    const int32_t board = 100000 + static_cast<int32_t>(std::time(nullptr) % 100000);
    // Board numbers run from 100000 to 199999 and change each second. A score gets onto the board
    // by being stored as the property with this name.
    const std::string key = "leaderboard_" + std::to_string(board);

    // The rival, on the second node: 50 points.
    platform::net::SocketOptions o;
    o.url = NodeUrl(NodePorts()[1]);
    platform::net::SocketIOClient rival(o);
    std::string rivalId;
    std::vector<Json> rivalRanks;
    // The handlers are set before Connect, so no early reply is missed. As a[0] shows, a handler
    // gets the whole argument list and the message is its first element.
    rival.On("init_session", [&](const Json& a) { rivalId = a[0]["userInfo"]["id"]; });
    rival.On("update_rank", [&](const Json& a) { rivalRanks.push_back(a[0]); });
    rival.OnConnect([&] { rival.Emit("init_session", Json::array({Json::object()})); });
    rival.Connect();
    ASSERT_TRUE(RunUntil([&] { return !rivalId.empty(); })) << "the rival's session";
    Json score = Json::object();
    // Property values travel as text, so the score is written as "50" and not as a number.
    score["keyValues"][key] = "50";
    rival.Emit("update_property", Json::array({score}));
    ASSERT_TRUE(RunUntil([&] { return !rivalRanks.empty(); }));
    EXPECT_EQ(rivalRanks[0]["rank"], 1);

    // The game's player, on the first node, passes the rival with 80; the rival hears of it
    // from the other node.
    ASSERT_TRUE(RunUntil([] { return RemotePref::Instance().UserInfo.has_value(); }));
    // The user info is there only once the session reply has come in, hence the wait above.
    const std::string me = RemotePref::Instance().UserInfo->id.value_or("");
    // The parameters alternate names and values, so one update sets both the score of 80 and the
    // name.
    game->UpdateProperty(LogParams{key, 80, "name", "ann"});
    ASSERT_TRUE(RunUntil([&] { return !ranks.empty(); }));
    EXPECT_EQ(ranks[0].id, me);
    EXPECT_EQ(ranks[0].rank, 1);
    EXPECT_EQ(ranks[0].total, 2);
    // The rival's first entry answered its own score. The second comes without the rival asking
    // and shows it moved from rank 1 to 2.
    ASSERT_TRUE(RunUntil([&] { return rivalRanks.size() >= 2; })) << "the push across nodes";
    EXPECT_EQ(rivalRanks.back()["rank"], 2);
    EXPECT_EQ(rivalRanks.back()["id"], rivalId);

    // A lower score later does not lower the best one.
    game->UpdateProperty(LogParams{key, 10});
    // Had the 10 replaced the 80, the rival's 50 would lead and the order below would be reversed.
    game->GetLeaderBoard(board, 0, 9, std::vector<std::string>{"name"});
    ASSERT_TRUE(RunUntil([&] { return !boards.empty(); }));
    EXPECT_EQ(Ids(boards[0].userInfos), (std::vector<std::string>{me + "#1", rivalId + "#2"}));
    EXPECT_EQ(boards[0].userInfos->at(0).properties->find("name")->second, "ann");
    EXPECT_EQ(boards[0].userInfos->at(1).properties->size(), 0u) << "only the asked names";

    // Score ranges: the flags decide the ends; offset and count page through.
    struct Range {
        double lo;
        bool loIn;
        double hi;
        bool hiIn;
        int32_t offset, count;
        std::vector<std::string> expect;
    };
    // The player has 80 and the rival 50. An exclusive end drops the score equal to it, so from 50
    // exclusive to 80 inclusive only the player is left. Ranks are those on the whole board: the
    // rival is "#2" even when it is the only result. Offset 1 with count 1 skips the player and
    // returns the rival.
    const std::vector<Range> cases = {
        {50, false, 80, true, 0, 10, {me + "#1"}},
        {50, true, 80, false, 0, 10, {rivalId + "#2"}},
        {50, true, 80, true, 0, 10, {me + "#1", rivalId + "#2"}},
        {50, true, 80, true, 1, 1, {rivalId + "#2"}},
        {81, true, 1000, true, 0, 10, {}},
    };
    for (const auto& c : cases) {
        // All the requests go out before any reply is awaited. The checks pair reply i with case
        // i, so they depend on replies coming back in request order.
        game->GetRangeBoard(board, c.lo, c.loIn, c.hi, c.hiIn, c.offset, c.count, std::nullopt);
    }
    ASSERT_TRUE(RunUntil([&] { return ranges.size() == cases.size(); }));
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(Ids(ranges[i].userInfos), cases[i].expect) << "range case " << i;
        EXPECT_EQ(ranges[i].offset, cases[i].offset);
    }

    // The rival's rank, the player's neighbourhood, a user record and an unknown user.
    game->FetchRank(board, rivalId);
    // With 0 and 1 the player, at rank 1, gets its own entry and the one below it.
    game->GetMyRank(board, 0, 1, std::nullopt);
    game->GetUserInfo(rivalId, std::nullopt);
    game->GetUserInfo(std::string("999999999"), std::nullopt);
    // The scores 80 and 10 account for two rank replies, so the third is the answer to FetchRank,
    // which the checks on ranks.back() need.
    ASSERT_TRUE(RunUntil([&] { return ranks.size() >= 3 && !mine.empty() && infos.size() == 2; }));
    EXPECT_EQ(ranks.back().id, rivalId);
    EXPECT_EQ(ranks.back().rank, 2);
    EXPECT_EQ(Ids(mine[0].userInfos), (std::vector<std::string>{me + "#1", rivalId + "#2"}));
    ASSERT_TRUE(infos[0].userInfo.has_value());
    // No property names were given in the request, so the score property is included in the
    // record.
    EXPECT_EQ(infos[0].userInfo->properties->find(key)->second, "50");
    // An unknown user is answered too, with no userInfo, which is why the wait above can count two
    // replies.
    EXPECT_FALSE(infos[1].userInfo.has_value());
}
