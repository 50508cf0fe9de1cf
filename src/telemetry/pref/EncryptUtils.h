#pragma once
#include <optional>
#include <stdexcept>
#include <string>

namespace Ostrel::Core::Pref {

// A stored text that cannot be turned back into its plain text.
struct DecryptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Encryption of pref records: two-key Triple DES (ECB, PKCS#7) under the MD5 of the key
// setting, as standard Base64. Deterministic, so a record's storage key is stable.
class EncryptUtils {
public:
    // Throws std::logic_error when no key is configured (check HasKey first).
    static std::string Encrypt(const std::string& text);
    // Throws DecryptError for bad Base64, a wrong key or bad padding.
    static std::string Decrypt(const std::string& cipher);
    static bool IsNullOrEmpty(const std::optional<std::string>& str) {
        return !str || str->empty();
    }

    // The deployment's key ("telemetry.prefKey", or QUIBBLE_PREF_KEY), read once at first use;
    // empty when none is configured.
    static const std::string& Key();
    static bool HasKey() { return !Key().empty(); }
    // Forgets the key read so far (tests change the config between cases).
    static void ResetForTest();
};

}  // namespace Ostrel::Core::Pref
