/*
 * Keeps one spelling of each event name for both directions: client and server records point their
 * eventIO at these constants, so a request and its reply share a name. The texts are part of the
 * wire protocol and must match the server's.
 */
#pragma once

namespace com::ostrel::sdk::message {

// The telemetry server's event names.
struct Events {
    static constexpr const char* INIT_SESSION = "init_session";
    static constexpr const char* LOG = "log";
    static constexpr const char* GAME_SESSION = "game_session";
    static constexpr const char* UPDATE_PROPERTY = "update_property";
    static constexpr const char* LEADER_BOARD = "leader_board";
    static constexpr const char* MY_RANK = "my_rank";
    static constexpr const char* FETCH_RANK = "fetch_rank";
    static constexpr const char* RANK_NOTIFY = "rank_notify";
    static constexpr const char* UPDATE_RANK = "update_rank";
    static constexpr const char* RANGE_BOARD = "range_board";
    static constexpr const char* USER_INFO = "user_info";
};

}  // namespace com::ostrel::sdk::message
