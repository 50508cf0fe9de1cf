#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace platform::crypto {

// Standard alphabet ("+", "/"), "=" padding, no line breaks.
std::string Base64Encode(std::string_view bytes);
// Strict: the standard alphabet with padding to a multiple of 4; nullopt for anything else.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace platform::crypto
