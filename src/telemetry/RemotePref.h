/*
 * Holds what ServerLogger keeps between launches: it sends the token, launch count and config id
 * when a session opens, and stores the token and user info from the reply. A new member must also
 * be visited in Fields.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "telemetry/message/UserInfo.h"
#include "telemetry/pref/BasePref.h"

// The telemetry client's state across launches.
class RemotePref : public Ostrel::Core::Pref::BasePref<RemotePref> {
public:
    static constexpr Ostrel::Core::Pref::Pref pref{"remote_pref"};

    std::optional<std::string> AccessToken;
    int32_t LaunchCount = 0;
    std::optional<com::ostrel::sdk::message::UserInfo> UserInfo;
    int32_t RemoteConfigId = 0;

    template <class V>
    void Fields(V& v) {
        v("AccessToken", AccessToken);
        v("LaunchCount", LaunchCount);
        v("UserInfo", UserInfo);
        v("RemoteConfigId", RemoteConfigId);
    }
};
