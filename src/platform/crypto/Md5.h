#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace platform::crypto {

using Md5Digest = std::array<uint8_t, 16>;

// The MD5 digest of the bytes. Used to derive cipher keys, never for anything secret-proof.
Md5Digest Md5(std::string_view bytes);

}  // namespace platform::crypto
