#pragma once
#include <string>
#include <string_view>

namespace platform::crypto {

// True when the bytes are well-formed UTF-8 (no overlongs, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view bytes);
// The bytes as UTF-8 text, each ill-formed sequence replaced by U+FFFD.
std::string DecodeUtf8Lossy(std::string_view bytes);

}  // namespace platform::crypto
