/*
 * Computes an MD5 digest with OpenSSL's one-shot call and throws std::runtime_error when the call
 * fails or does not give 16 bytes.
 */
#include "platform/crypto/Md5.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace platform::crypto {

Md5Digest Md5(std::string_view bytes) {
    Md5Digest out{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), out.data(), &length, EVP_md5(), nullptr) != 1 ||
        length != out.size()) {
        throw std::runtime_error("MD5 is not available in this OpenSSL build");
    }
    return out;
}

}  // namespace platform::crypto
