/*
 * Defines the client's requests as plain records, each tying an event name to a list of fields.
 * SocketConnection::Send takes the name from eventIO, and Fields decides what the wire codecs
 * write. A new member needs a line in Fields as well, or it is never sent. The texts in Fields are
 * the wire names, so renaming a member is harmless while changing its text alters the protocol.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "telemetry/EventIO.h"
#include "telemetry/WireJson.h"
#include "telemetry/message/Events.h"

// Messages the client sends; members go out in field order.
namespace com::ostrel::sdk::message {

using StringArray = std::optional<std::vector<std::string>>;

// Plain integers go out even when unset, so the receiver can't tell an untouched launchCount from
// a real 0. Unset optionals go out as null.
struct CSInitSession {
    static constexpr EventIO eventIO{Events::INIT_SESSION};
    // Fills timeZone and packageName from the device.
    static CSInitSession Create();

    std::optional<std::string> accessToken;
    int32_t platform = 0;
    int32_t version = 0;
    std::optional<std::string> timeZone;
    std::optional<std::string> advertId;
    int32_t remoteConfigId = 0;
    int32_t launchCount = 0;
    std::optional<std::string> packageName;
    int32_t appId = 0;
    StringArray properties;

    template <class V>
    void Fields(V& v) {
        v("accessToken", accessToken);
        v("platform", platform);
        v("version", version);
        v("timeZone", timeZone);
        v("advertId", advertId);
        v("remoteConfigId", remoteConfigId);
        v("launchCount", launchCount);
        v("packageName", packageName);
        v("appId", appId);
        v("properties", properties);
    }
};

struct CSGameSession {
    static constexpr EventIO eventIO{Events::GAME_SESSION};
    // Written in the float's shortest decimal form, so 0.1f goes out as 0.1.
    float sessionTime = 0;
    int32_t launchCount = 0;
    std::optional<std::string> sessionId;
    // Unset goes out as null, an empty list as [].
    std::optional<std::vector<int32_t>> actions;

    template <class V>
    void Fields(V& v) {
        v("sessionTime", sessionTime);
        v("launchCount", launchCount);
        v("sessionId", sessionId);
        v("actions", actions);
    }
};

struct CSUpdateProperty {
    static constexpr EventIO eventIO{Events::UPDATE_PROPERTY};
    // Starts as an empty map and not unset, so pairs can be added at once; an untouched message
    // carries {} here but null for properties.
    std::optional<wire::StringMap> keyValues = wire::StringMap{};
    StringArray properties;

    template <class V>
    void Fields(V& v) {
        v("keyValues", keyValues);
        v("properties", properties);
    }
};

// The range is sent as given; nothing here checks that from is not beyond to.
struct CSLeaderBoard {
    static constexpr EventIO eventIO{Events::LEADER_BOARD};
    int32_t leaderBoardId = 0;
    int32_t from = 0;
    int32_t to = 0;
    StringArray properties;

    template <class V>
    void Fields(V& v) {
        v("leaderBoardId", leaderBoardId);
        v("from", from);
        v("to", to);
        v("properties", properties);
    }
};

// SCMyRank uses the same event name for the opposite direction.
struct CSMyRank {
    static constexpr EventIO eventIO{Events::MY_RANK};
    int32_t leaderBoardId = 0;
    int32_t above = 0;
    int32_t below = 0;
    StringArray properties;

    template <class V>
    void Fields(V& v) {
        v("leaderBoardId", leaderBoardId);
        v("above", above);
        v("below", below);
        v("properties", properties);
    }
};

// With no userId set, the member still goes out, as null.
struct CSFetchRank {
    static constexpr EventIO eventIO{Events::FETCH_RANK};
    int32_t leaderBoardId = 0;
    std::optional<std::string> userId;

    template <class V>
    void Fields(V& v) {
        v("leaderBoardId", leaderBoardId);
        v("userId", userId);
    }
};

struct CSRangeBoard {
    static constexpr EventIO eventIO{Events::RANGE_BOARD};
    int32_t leaderBoardId = 0;
    // Doubles carry whole scores that a float would round, such as 16777217.
    double startScore = 0;
    // Each bound has its own flag and both start false, so a caller who wants a bound included
    // must set its flag.
    bool startScoreInclusive = false;
    double endScore = 0;
    bool endScoreInclusive = false;
    int32_t offset = 0;
    int32_t count = 0;
    StringArray properties;

    template <class V>
    void Fields(V& v) {
        v("leaderBoardId", leaderBoardId);
        v("startScore", startScore);
        v("startScoreInclusive", startScoreInclusive);
        v("endScore", endScore);
        v("endScoreInclusive", endScoreInclusive);
        v("offset", offset);
        v("count", count);
        v("properties", properties);
    }
};

// Unlike the board requests, this one carries no leaderBoardId.
struct CSUserInfo {
    static constexpr EventIO eventIO{Events::USER_INFO};
    std::optional<std::string> userId;
    StringArray properties;

    template <class V>
    void Fields(V& v) {
        v("userId", userId);
        v("properties", properties);
    }
};

}  // namespace com::ostrel::sdk::message
