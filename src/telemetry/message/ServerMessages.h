/*
 * Describes the server's replies as records, with eventIO naming the event and Fields the members
 * taken from the JSON. A member missing from a reply is no error, but one of the wrong type makes
 * the read throw ReadError for the whole record. Null is accepted only by the optional fields, so
 * code using a reply must check those before reading them.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "telemetry/EventIO.h"
#include "telemetry/WireJson.h"
#include "telemetry/message/Events.h"
#include "telemetry/message/UserInfo.h"

// Server replies, read by member name; missing members keep these defaults.
namespace com::ostrel::sdk::message {

using UserInfoArray = std::optional<std::vector<UserInfo>>;

struct SCInitSession {
    static constexpr EventIO eventIO{Events::INIT_SESSION};
    std::optional<std::string> accessToken;
    // Empty both when the member is missing and when it is null.
    std::optional<UserInfo> userInfo;

    template <class V>
    void Fields(V& v) {
        v("accessToken", accessToken);
        v("userInfo", userInfo);
    }
};

struct SCGameSession {
    static constexpr EventIO eventIO{Events::GAME_SESSION};
    std::optional<std::string> id;

    template <class V>
    void Fields(V& v) {
        v("id", id);
    }
};

struct SCLeaderBoard {
    static constexpr EventIO eventIO{Events::LEADER_BOARD};
    // Unset and an empty list are different results: the first means no list came, the second a
    // list without entries.
    UserInfoArray userInfos;
    int32_t leaderBoardId = 0;

    template <class V>
    void Fields(V& v) {
        v("userInfos", userInfos);
        v("leaderBoardId", leaderBoardId);
    }
};

struct SCMyRank {
    static constexpr EventIO eventIO{Events::MY_RANK};
    UserInfoArray userInfos;
    int32_t leaderBoardId = 0;

    template <class V>
    void Fields(V& v) {
        v("userInfos", userInfos);
        v("leaderBoardId", leaderBoardId);
    }
};

// Has offset and count beside the list, the same names that CSRangeBoard sends.
struct SCRangeBoard {
    static constexpr EventIO eventIO{Events::RANGE_BOARD};
    UserInfoArray userInfos;
    int32_t leaderBoardId = 0;
    int32_t offset = 0;
    int32_t count = 0;

    template <class V>
    void Fields(V& v) {
        v("userInfos", userInfos);
        v("leaderBoardId", leaderBoardId);
        v("offset", offset);
        v("count", count);
    }
};

// Ranks are 64-bit but leaderBoardId is 32-bit: 3000000000 is fine as a rank, yet as a board id it
// fails the read.
struct SCRankNotify {
    static constexpr EventIO eventIO{Events::RANK_NOTIFY};
    int64_t rankBelowFrom = 0;
    int64_t rankBelowTo = 0;
    // The two neighbours are independent, so either can be empty while the other is set.
    std::optional<UserInfo> below;
    std::optional<UserInfo> above;
    int64_t rankAboveFrom = 0;
    int64_t rankAboveTo = 0;
    int32_t leaderBoardId = 0;

    template <class V>
    void Fields(V& v) {
        v("rankBelowFrom", rankBelowFrom);
        v("rankBelowTo", rankBelowTo);
        v("below", below);
        v("above", above);
        v("rankAboveFrom", rankAboveFrom);
        v("rankAboveTo", rankAboveTo);
        v("leaderBoardId", leaderBoardId);
    }
};

struct SCUpdateRank {
    static constexpr EventIO eventIO{Events::UPDATE_RANK};
    std::optional<std::string> id;
    // A 0 may be the default of a missing member and not a value that was sent.
    int64_t rank = 0;
    int64_t total = 0;
    int32_t leaderBoardId = 0;

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("rank", rank);
        v("total", total);
        v("leaderBoardId", leaderBoardId);
    }
};

// The id stands apart from the optional userInfo, so a reply can carry a userId without any user
// data.
struct SCUserInfo {
    static constexpr EventIO eventIO{Events::USER_INFO};
    std::optional<UserInfo> userInfo;
    std::optional<std::string> userId;

    template <class V>
    void Fields(V& v) {
        v("userInfo", userInfo);
        v("userId", userId);
    }
};

}  // namespace com::ostrel::sdk::message
