#pragma once
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform::crypto {

// A decryption that cannot be undone: wrong length, wrong key or broken padding.
struct CipherError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Two-key Triple DES (K1 = bytes 0-7 and also K3, K2 = bytes 8-15), ECB, PKCS#7 padding.
// Byte strings in and out.
std::string TripleDesEcbEncrypt(const std::array<uint8_t, 16>& key, std::string_view plain);
// Throws CipherError when the input is not whole blocks or the padding is wrong.
std::string TripleDesEcbDecrypt(const std::array<uint8_t, 16>& key, std::string_view cipher);

}  // namespace platform::crypto
