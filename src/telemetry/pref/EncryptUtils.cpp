/*
 * Turns pref text into Base64 cipher text and back. Both directions take their cipher key from one
 * process-wide KeyState, which is filled from the config on first use. With an empty setting no
 * cipher key is derived, and both throw std::logic_error.
 */
#include "telemetry/pref/EncryptUtils.h"

#include <array>

#include "platform/Config.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Md5.h"
#include "platform/crypto/TripleDes.h"
#include "platform/crypto/Utf8.h"

namespace Ostrel::Core::Pref {

namespace {
struct KeyState {
    bool loaded = false;
    std::string key;
    platform::crypto::Md5Digest cipherKey{};
};

KeyState& State() {
    static KeyState s;
    if (!s.loaded) {
        // Set whatever the config returns, so an empty setting is remembered too and not looked up
        // again until a reset.
        s.loaded = true;
        s.key = platform::Config::GetString("telemetry.prefKey");
        if (!s.key.empty()) {
            s.cipherKey = platform::crypto::Md5(s.key);
        }
    }
    return s;
}

const platform::crypto::Md5Digest& CipherKey() {
    KeyState& s = State();
    if (s.key.empty()) {
        throw std::logic_error("EncryptUtils: no pref key configured (telemetry.prefKey)");
    }
    return s.cipherKey;
}
}  // namespace

std::string EncryptUtils::Encrypt(const std::string& text) {
    return platform::crypto::Base64Encode(platform::crypto::TripleDesEcbEncrypt(CipherKey(), text));
}

std::string EncryptUtils::Decrypt(const std::string& cipher) {
    // Fetched before decoding, so a missing key is reported as such even when the text is also bad
    // Base64.
    const auto& key = CipherKey();
    auto bytes = platform::crypto::Base64Decode(cipher);
    if (!bytes) {
        throw DecryptError("the stored text is not Base64");
    }
    try {
        return platform::crypto::DecodeUtf8Lossy(
            platform::crypto::TripleDesEcbDecrypt(key, *bytes));
    } catch (const platform::crypto::CipherError&) {
        throw DecryptError("the stored text does not decrypt with the configured key");
    }
}

const std::string& EncryptUtils::Key() {
    return State().key;
}

void EncryptUtils::ResetForTest() {
    // Assigns in place: a reference obtained from Key() stays valid but now reads empty until the
    // next load.
    State() = KeyState{};
}

}  // namespace Ostrel::Core::Pref
