/*
 * Encrypts and decrypts byte strings with OpenSSL's two-key Triple DES, both directions sharing
 * Run. Failures while processing data throw CipherError; a missing cipher or context throws a
 * plain std::runtime_error, which a handler for CipherError does not catch.
 */
#include "platform/crypto/TripleDes.h"

#include <openssl/evp.h>

#include <memory>

namespace platform::crypto {

namespace {

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

std::string Run(const std::array<uint8_t, 16>& key, std::string_view in, bool encrypt) {
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) {
        throw std::runtime_error("Triple DES: out of memory");
    }
    if (EVP_CipherInit_ex(ctx.get(), EVP_des_ede_ecb(), nullptr, key.data(), nullptr,
                          encrypt ? 1 : 0) != 1) {
        throw std::runtime_error("Triple DES (des-ede-ecb) is not available in this OpenSSL build");
    }
    EVP_CIPHER_CTX_set_padding(ctx.get(), 1);
    // Room for the input plus padding of up to one 8-byte block. Ten bytes of plain text become
    // 16: Update writes 8, Final the padded last 8.
    std::string out(in.size() + 16, '\0');
    int written = 0;
    int total = 0;
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), dst, &written,
                         reinterpret_cast<const unsigned char*>(in.data()),
                         static_cast<int>(in.size())) != 1) {
        throw CipherError("Triple DES: cipher update failed");
    }
    total = written;
    // Final appends after what Update wrote. When decrypting, it checks and strips the padding,
    // which is where a wrong key shows up.
    if (EVP_CipherFinal_ex(ctx.get(), dst + total, &written) != 1) {
        throw CipherError(encrypt ? "Triple DES: encryption failed"
                                  : "Triple DES: bad padding or wrong key");
    }
    total += written;
    out.resize(static_cast<size_t>(total));
    return out;
}

}  // namespace

std::string TripleDesEcbEncrypt(const std::array<uint8_t, 16>& key, std::string_view plain) {
    return Run(key, plain, true);
}

std::string TripleDesEcbDecrypt(const std::array<uint8_t, 16>& key, std::string_view cipher) {
    // Even empty plain text encrypts to one full block of padding, so empty cipher text is an
    // error too.
    if (cipher.empty() || cipher.size() % 8 != 0) {
        throw CipherError("Triple DES: cipher text is not a whole number of 8-byte blocks");
    }
    return Run(key, cipher, false);
}

}  // namespace platform::crypto
