#pragma once
#include <cstddef>
#include <string>

namespace platform::net {

// A frame from the server as a log line may quote it: the value after anything named like an
// access token ("accessToken", "access_token", any letter case) replaced by "***", then cut to
// max bytes. Frames that fail to parse can hold a token the parser never reached.
std::string QuoteForLog(const std::string& frame, size_t max);

}  // namespace platform::net
