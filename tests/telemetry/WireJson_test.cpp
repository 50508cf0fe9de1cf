/*
 * Pins down the JSON text exchanged with the server, in both directions. Client messages are
 * filled in, encoded and compared as exact text, so number format, member order and nulls all
 * count. Replies go the other way, from text through Json::parse into message structs, with checks
 * on defaults for missing members, on the member path in errors and on properties that are not
 * text. The last tests cover argument lists and the typed property readers of UserInfo.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/Json.h"
#include "platform/Log.h"
#include "telemetry/JsonEncoder.h"
#include "telemetry/message/ClientMessages.h"
#include "telemetry/message/ServerMessages.h"

using namespace com::ostrel::sdk::message;
using platform::Json;
using platform::ToCompactText;

namespace {
std::string Text(const Json& j) {
    return ToCompactText(j);
}
}  // namespace

TEST(WireJson, FloatsAlwaysCarryAPointAndTheirShortestDigits) {
    struct Case {
        float value;
        const char* text;
    };
    // Each text is the shortest that still gives the same float. Widened to double, 0.1f would
    // print as 0.10000000149011612, so the digits must be chosen at float precision. Whole numbers
    // keep their ".0".
    const Case cases[] = {
        {5.0f, "5.0"},
        {0.1f, "0.1"},
        {90.016f, "90.016"},
        {-2.5f, "-2.5"},
        {0.0f, "0.0"},
        {1.0e-7f, "1e-07"},
        {3.4028235e38f, "3.4028235e+38"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text(wire::FloatJson(c.value)), c.text) << c.value;
        // Read back, the float is exactly the one written.
        float back = 0;
        wire::Read(Json::parse(Text(wire::FloatJson(c.value))), back, "x");
        EXPECT_EQ(back, c.value);
    }
    EXPECT_EQ(Text(wire::DoubleJson(5.0)), "5.0");
    EXPECT_EQ(Text(wire::DoubleJson(0.1)), "0.1");
    EXPECT_EQ(Text(wire::DoubleJson(1.0 / 3.0)), "0.3333333333333333");
    // JSON has no notation for NaN or infinity, so null stands in. The cast below keeps the values
    // non-finite, which puts the float path through the same cases.
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(Text(wire::DoubleJson(bad)), "null");
        EXPECT_EQ(Text(wire::FloatJson(static_cast<float>(bad))), "null");
    }
}

TEST(WireJson, ClientMessagesKeepFieldOrderAndNulls) {
    CSInitSession init;
    init.platform = 4;
    init.version = 1;
    init.timeZone = "Europe/Paris";
    init.launchCount = 1;
    init.packageName = "com.quibble.game";
    init.appId = 1;
    // An empty list is not the same as an unset one: this is written as [], while advertId, left
    // unset, becomes null. The unset remoteConfigId is a plain number and appears as 0.
    init.properties = std::vector<std::string>{};
    EXPECT_EQ(Text(JsonEncoder::ToJson(init)),
              R"({"accessToken":null,"platform":4,"version":1,"timeZone":"Europe/Paris",)"
              R"("advertId":null,"remoteConfigId":0,"launchCount":1,)"
              R"("packageName":"com.quibble.game","appId":1,"properties":[]})");

    // The outer braces of actions belong to the field and the inner ones to the list, so the text
    // is [3,4] and not a nested list.
    CSGameSession game{
        .sessionTime = 90.0f, .launchCount = 2, .sessionId = {}, .actions = {{3, 4}}};
    EXPECT_EQ(Text(JsonEncoder::ToJson(game)),
              R"({"sessionTime":90.0,"launchCount":2,"sessionId":null,"actions":[3,4]})");

    // The scores are floating-point fields, so the 10 given here is written as 10.0, while the
    // integer leaderBoardId stays 7.
    CSRangeBoard range{.leaderBoardId = 7,
                       .startScore = 10,
                       .startScoreInclusive = true,
                       .endScore = 20.5,
                       .endScoreInclusive = false,
                       .offset = 0,
                       .count = 5,
                       .properties = {}};
    EXPECT_EQ(Text(JsonEncoder::ToJson(range)),
              R"({"leaderBoardId":7,"startScore":10.0,"startScoreInclusive":true,"endScore":20.5,)"
              R"("endScoreInclusive":false,"offset":0,"count":5,"properties":null})");

    // A new message already holds an empty keyValues map, so it can be filled at once. "b" goes in
    // before "a" and must come out first: insertion order is kept, not sorted order.
    CSUpdateProperty update;
    (*update.keyValues)["b"] = "1";
    (*update.keyValues)["a"] = "2";
    EXPECT_EQ(Text(JsonEncoder::ToJson(update)),
              R"({"keyValues":{"b":"1","a":"2"},"properties":null})");
}

TEST(WireJson, RepliesReadByNameWithDefaultsForMissingMembers) {
    // Members are matched by name, and one the struct does not know, such as "extra", is ignored.
    auto sc = JsonEncoder::FromJson<SCInitSession>(Json::parse(
        R"({"extra":1,"userInfo":{"country":"VN","id":"u1","rank":3,"properties":{"k":"v"}}})"));
    EXPECT_FALSE(sc.accessToken.has_value());
    ASSERT_TRUE(sc.userInfo.has_value());
    EXPECT_EQ(sc.userInfo->id, "u1");
    EXPECT_EQ(sc.userInfo->rank, 3);
    EXPECT_EQ(sc.userInfo->country, "VN");
    EXPECT_EQ(sc.userInfo->GetProperty("k", ""), "v");

    // With the member missing, properties keeps its default, which is an empty map and not an
    // absent one.
    auto empty = JsonEncoder::FromJson<UserInfo>(Json::object());
    EXPECT_TRUE(empty.properties.has_value() && empty.properties->empty());

    // 5000000000 is above the 32-bit maximum of 2147483647, so rankBelowFrom needs a wider type.
    // An explicit null reads as no value, just like a missing member.
    auto rank = JsonEncoder::FromJson<SCRankNotify>(
        Json::parse(R"({"rankBelowFrom":5000000000,"below":null,"leaderBoardId":2})"));
    EXPECT_EQ(rank.rankBelowFrom, 5000000000LL);
    EXPECT_FALSE(rank.below.has_value());
}

TEST(WireJson, RepliesThatDoNotFitNameTheMember) {
    struct Case {
        const char* json;
        const char* member;
    };
    // The second column is the path the error must contain. A reply that is no object at all has
    // no member to name and is reported as "value"; nested members get a dotted path. A rank of
    // 5000000000 is refused, not cut down to 32 bits.
    const Case cases[] = {
        {R"("just text")", "value"},
        {R"({"accessToken":5})", "accessToken"},
        {R"({"userInfo":{"rank":"high"}})", "userInfo.rank"},
        {R"({"userInfo":{"rank":5000000000}})", "userInfo.rank"},
        {R"({"userInfo":{"properties":["k",1]}})", "userInfo.properties"},
        {R"({"userInfo":[]})", "userInfo"},
    };
    for (const auto& c : cases) {
        try {
            JsonEncoder::FromJson<SCInitSession>(Json::parse(c.json));
            // Reached only if decoding did not throw. The failure is recorded without ending the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const wire::ReadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.member), std::string::npos) << e.what();
        }
    }
}

TEST(WireJson, PropertiesOfOtherKindsAreReadAsTextOrSkippedWithOneWarning) {
    // Warnings are counted below, so lines captured earlier must be gone.
    platform::Log::ClearCapture();
    auto sc = JsonEncoder::FromJson<SCInitSession>(Json::parse(
        R"({"accessToken":"tok","userInfo":{"id":"u1","properties":{"lvl":5,"gold":2.5,)"
        R"("vip":true,"big":-9000000000,"name":"Ann","bag":[1],"pet":{"a":1},"none":null}}})"));
    EXPECT_EQ(sc.accessToken, "tok");
    ASSERT_TRUE(sc.userInfo.has_value());
    const UserInfo& u = *sc.userInfo;
    EXPECT_EQ(u.id, "u1");
    EXPECT_EQ(u.GetIntProperty("lvl", 0), 5);
    EXPECT_DOUBLE_EQ(u.GetDoubleProperty("gold", 0), 2.5);
    EXPECT_TRUE(u.GetBooleanProperty("vip", false));
    EXPECT_EQ(u.GetProperty("big", ""), "-9000000000");
    EXPECT_EQ(u.GetProperty("name", ""), "Ann");
    // Numbers and booleans are kept as their JSON text. The list, the object and the null are left
    // out, so five of the eight members remain.
    const wire::StringMap kept{
        {"lvl", "5"}, {"gold", "2.5"}, {"vip", "true"}, {"big", "-9000000000"}, {"name", "Ann"}};
    EXPECT_EQ(*u.properties, kept);
    int warnings = 0;
    for (const auto& line : platform::Log::Captured()) {
        // The comparison adds 0 or 1 per line, so this counts log lines: the three skipped members
        // must share one.
        warnings += line.text.find("userInfo.properties: skipped 3 member(s)") != std::string::npos;
    }
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(platform::Log::Contains("(bag, pet, none)"));
}

TEST(JsonEncoder, EncodesAndDecodesArgumentLists) {
    JsonEncoder encoder;
    Json list = encoder.Decode(R"([{"a":1},[2],"t",true,1.5])");
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(encoder.Encode(list), R"([{"a":1},[2],"t",true,1.5])");
    // Arguments have to form a list, so a well-formed object is refused just like the broken text
    // below.
    EXPECT_THROW(encoder.Decode(R"({"a":1})"), std::runtime_error);
    EXPECT_THROW(encoder.Decode("[1,"), std::runtime_error);
}

TEST(UserInfo, PropertyReadersFallBackOnAnythingUnreadable) {
    UserInfo u;
    (*u.properties)["n"] = "17";
    (*u.properties)["f"] = "2.5";
    (*u.properties)["b"] = "tRUe";
    (*u.properties)["junk"] = "17abc";
    EXPECT_EQ(u.GetIntProperty("n", 0), 17);
    // The whole text must be a number: "17abc" is not read as 17 but gives the fallback 0.
    EXPECT_EQ(u.GetIntProperty("junk", 0), 0);
    EXPECT_EQ(u.GetIntProperty("missing", 4), 4);
    EXPECT_FLOAT_EQ(u.GetFloatProperty("f", 0), 2.5f);
    EXPECT_DOUBLE_EQ(u.GetDoubleProperty("junk", 1.5), 1.5);
    EXPECT_TRUE(u.GetBooleanProperty("b", false));
    // "17" is no boolean, so the result is the fallback true. The mixed-case "tRUe" above does
    // count as one.
    EXPECT_TRUE(u.GetBooleanProperty("n", true));
    EXPECT_EQ(u.GetProperty("missing", "d"), "d");
    // Without any map, even "n", which read as 17 above, gives its fallback.
    u.properties.reset();
    EXPECT_EQ(u.GetIntProperty("n", 9), 9);
}
