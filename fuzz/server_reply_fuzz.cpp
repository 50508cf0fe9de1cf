// Every reply a telemetry server can send is read into its message type: a member that does
// not fit is a ReadError naming the member, and what is read writes and reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/Json.h"
#include "telemetry/WireJson.h"
#include "telemetry/message/ServerMessages.h"

using namespace com::ostrel::sdk::message;

namespace {
template <class M>
void ReadBack(const platform::Json& j) {
    M m{};
    try {
        wire::Read(j, m, "");
    } catch (const wire::ReadError&) {
        return;
    }
    const platform::Json once = wire::Write(m);
    M again{};
    wire::Read(once, again, "");
    if (platform::ToCompactText(wire::Write(again)) != platform::ToCompactText(once)) {
        std::abort();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::Json j = platform::Json::parse(data, data + size, nullptr, false);
    if (j.is_discarded()) {
        return 0;
    }
    ReadBack<SCInitSession>(j);
    ReadBack<SCGameSession>(j);
    ReadBack<SCLeaderBoard>(j);
    ReadBack<SCMyRank>(j);
    ReadBack<SCRangeBoard>(j);
    ReadBack<SCRankNotify>(j);
    ReadBack<SCUpdateRank>(j);
    ReadBack<SCUserInfo>(j);
    return 0;
}
