/*
 * Pins the hashing, encryption and text encoding helpers to fixed vectors, and checks that
 * malformed input is refused. Digests and keys share one 16-byte type, so the hex helpers serve
 * both: one prints a digest for comparison, the other turns a key's hex text into bytes. Failure
 * is reported in different ways: decryption throws CipherError, Base64 decoding returns an empty
 * optional, and the lossy UTF-8 decoder substitutes a replacement character.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/crypto/Base64.h"
#include "platform/crypto/Md5.h"
#include "platform/crypto/TripleDes.h"
#include "platform/crypto/Utf8.h"

using namespace platform::crypto;

namespace {
// The high half of each byte comes first and letters are lower case, as in the expected strings;
// the comparison is exact.
std::string Hex(const Md5Digest& d) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (uint8_t b : d) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}
// Needs at least 32 hex digits: a shorter text makes substr or stoi throw, and digits past the
// 32nd are ignored.
Md5Digest FromHex(const std::string& hex) {
    Md5Digest d{};
    for (size_t i = 0; i < 16; ++i) {
        d[i] = static_cast<uint8_t>(std::stoi(hex.substr(i * 2, 2), nullptr, 16));
    }
    return d;
}
}  // namespace

TEST(Md5, KnownVectors) {
    EXPECT_EQ(Hex(Md5("")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Hex(Md5("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Hex(Md5("The quick brown fox jumps over the lazy dog")),
              "9e107d9d372bb6826bd81d3542a419d6");
    // The same digest serves as a key in the TripleDes tests below.
    EXPECT_EQ(Hex(Md5("QbDev7Key2Local9Pref4")), "a11439ce860046eb609e8749989cbf25");
}

// Expected cipher texts come from `openssl enc -des-ede-ecb -nosalt` (and match -des-ede3-ecb
// with K1 K2 K1), so they pin the two-key form and PKCS#7 padding independently of our code.
TEST(TripleDes, MatchesOpenSslCommandLine) {
    struct Case {
        const char* key;
        std::string plain;
        const char* base64;
    };
    // Padding always adds 1 to 8 bytes. The 11 bytes of remote_pref become 16, or 24 Base64
    // characters; the empty text becomes one full block of 8, or 12 characters.
    const Case cases[] = {
        {"a11439ce860046eb609e8749989cbf25", "remote_pref", "V0vFXZo2Wyv8GRsj5QXtXQ=="},
        {"a11439ce860046eb609e8749989cbf25", "", "mVWwTU5N1dY="},
        {"a11439ce860046eb609e8749989cbf25",
         R"({"AccessToken":null,"LaunchCount":1,"UserInfo":null,"RemoteConfigId":0})",
         "xC9kBdyOSQHVY6O4J+SQKbCjgVj0OZVkOquOGFvvbSHPHQz0v9vWdiJl9pX7fmJeVSQW9wZDIz09Rzlwgjl+"
         "JZDBFbamfoJ3"},
        {"0123456789abcdeffedcba9876543210", "h\xC3\xA9llo \xE2\x9C\x93 \xE6\x97\xA5\xE6\x9C\xAC",
         "Q0P8isDeHMlXIwJJf9bEmy2vDm0z+ykL"},
    };
    for (const auto& c : cases) {
        auto key = FromHex(c.key);
        std::string cipher = TripleDesEcbEncrypt(key, c.plain);
        EXPECT_EQ(Base64Encode(cipher), c.base64) << c.plain;
        EXPECT_EQ(TripleDesEcbDecrypt(key, cipher), c.plain);
    }
}

TEST(TripleDes, RejectsBrokenCipherTexts) {
    auto key = FromHex("a11439ce860046eb609e8749989cbf25");
    auto other = FromHex("0123456789abcdeffedcba9876543210");
    std::string cipher = TripleDesEcbEncrypt(key, "remote_pref");
    // Since even an empty plain text encrypts to 8 bytes, an empty cipher text is invalid, just as
    // 7 bytes are, which don't fill a block.
    EXPECT_THROW(TripleDesEcbDecrypt(key, ""), CipherError);
    EXPECT_THROW(TripleDesEcbDecrypt(key, cipher.substr(0, 7)), CipherError);
    // Wrong key: the padding check catches nearly every case; this one is known to fail.
    EXPECT_THROW(TripleDesEcbDecrypt(other, cipher), CipherError);
}

TEST(Base64, RoundTripsAndRejectsNonStandardText) {
    // The last entry gives its length because a plain literal would end at the zero byte. Its bits
    // split into 62, 63, 60 and 0, so both + and / are covered.
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xFB\xFF\x00", 3), "+/8A"},
    };
    for (const auto& [plain, text] : vectors) {
        EXPECT_EQ(Base64Encode(plain), text);
        EXPECT_EQ(Base64Decode(text), plain);
    }
    // These cover missing or excess padding, a trailing newline, the URL-safe dash, and padding
    // before the end of the text. An empty text, by contrast, is valid and decodes to an empty
    // string.
    for (const char* bad : {"Zg", "Zg=", "Z===", "Zm9v\n", "Zm9-", "Zg==Zg==", "=Zg="}) {
        EXPECT_FALSE(Base64Decode(bad).has_value()) << bad;
    }
}

TEST(Utf8, ValidatesAndReplacesIllFormedSequences) {
    EXPECT_TRUE(IsValidUtf8("plain"));
    EXPECT_TRUE(IsValidUtf8("\xE6\x97\xA5\xF0\x9F\x8D\x8E"));
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));          // overlong
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));      // surrogate
    EXPECT_FALSE(IsValidUtf8("\xE6\x97"));          // cut short
    EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80"));  // past U+10FFFF
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // \xFF escape. The one bad byte becomes U+FFFD, which is EF BF BD, and its neighbours stay.
    EXPECT_EQ(DecodeUtf8Lossy("a\xFF"
                              "b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(DecodeUtf8Lossy("\xE6\x97\xA5"), "\xE6\x97\xA5");
}
