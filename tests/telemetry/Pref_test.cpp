/*
 * Checks how a preference record is encrypted, saved under an encrypted name, read back after a
 * relaunch, and replaced when it cannot be read. The fixture sets a key, opens the settings store
 * in memory and forgets loaded records. NewRun imitates a restart by dropping the records while
 * the store keeps its contents, so a test saves, calls NewRun and asks for the instance again.
 */
#include <gtest/gtest.h>

#include "platform/Config.h"
#include "platform/Log.h"
#include "platform/store/SettingsStore.h"
#include "telemetry/RemotePref.h"
#include "telemetry/pref/EncryptUtils.h"

using Ostrel::Core::Pref::DecryptError;
using Ostrel::Core::Pref::EncryptUtils;

namespace {
// The storage name below is derived from this key, so the two must change together.
constexpr const char* kDevKey = "QbDev7Key2Local9Pref4";
// openssl enc -des-ede-ecb -K <md5 of kDevKey> of "remote_pref"
constexpr const char* kStorageKey = "V0vFXZo2Wyv8GRsj5QXtXQ==";

struct CountingPref : Ostrel::Core::Pref::BasePref<CountingPref> {
    static constexpr Ostrel::Core::Pref::Pref pref{"counting_pref"};
    // Static, so the count survives the reset of the record between runs; SetUp sets it back to
    // zero.
    static inline int inits = 0;
    int32_t Value = 0;
    template <class V>
    void Fields(V& v) {
        v("Value", Value);
    }
    void Init() override { ++inits; }
};

class PrefTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetEcho(false);
        platform::Log::ClearCapture();
        UseKey(kDevKey);
        platform::SettingsStore::Main().OpenInMemory();
        for (const char* k : {kStorageKey})
            platform::SettingsStore::Main().DeleteKey(k);
        CountingPref::inits = 0;
        NewRun();
    }
    void TearDown() override { NewRun(); }

    // Replaces the whole config root, not just the key, then resets EncryptUtils so that the new
    // key is taken up.
    static void UseKey(const std::string& key) {
        platform::Json root = {{"telemetry", {{"prefKey", key}}}};
        platform::Config::Set(root);
        EncryptUtils::ResetForTest();
    }
    // What a relaunch forgets: the loaded records (the store stays).
    static void NewRun() {
        RemotePref::ResetForTest();
        CountingPref::ResetForTest();
    }
    // Decrypts the stored value so tests can compare exact JSON; the marker for a missing entry
    // cannot be mistaken for a record.
    static std::string StoredJson() {
        auto stored = platform::SettingsStore::Main().Get(kStorageKey);
        return stored ? EncryptUtils::Decrypt(*stored) : std::string("<none>");
    }
};
}  // namespace

TEST_F(PrefTest, EncryptionIsDeterministicAndRoundTripsUtf8) {
    // The record is looked up by its encrypted name, so equal text must give equal output. The 11
    // bytes pad to two 8-byte blocks, and those 16 bytes make 24 Base64 characters.
    EXPECT_EQ(EncryptUtils::Encrypt("remote_pref"), kStorageKey);
    EXPECT_EQ(EncryptUtils::Encrypt(""), "mVWwTU5N1dY=");
    // Mixes three-byte and four-byte UTF-8 sequences with plain ASCII.
    const std::string text =
        "Ti\xE1\xBA\xBFng Vi\xE1\xBB\x87t \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8D\x8E";
    EXPECT_EQ(EncryptUtils::Decrypt(EncryptUtils::Encrypt(text)), text);
    EXPECT_THROW(EncryptUtils::Decrypt("not base64!"), DecryptError);
    EXPECT_TRUE(EncryptUtils::IsNullOrEmpty(std::nullopt));
    EXPECT_TRUE(EncryptUtils::IsNullOrEmpty(std::string()));
    EXPECT_FALSE(EncryptUtils::IsNullOrEmpty(std::string("x")));
}

TEST_F(PrefTest, FirstLaunchSavesTheExactRecordAndTheSecondReadsItBack) {
    RemotePref& first = RemotePref::Instance();
    EXPECT_FALSE(first.AccessToken.has_value());
    EXPECT_EQ(first.LaunchCount, 0);
    EXPECT_FALSE(first.UserInfo.has_value());
    EXPECT_EQ(first.RemoteConfigId, 0);
    EXPECT_FALSE(platform::SettingsStore::Main().HasKey(kStorageKey));  // nothing before Save
    first.LaunchCount += 1;
    first.Save();
    // Unset members are written as null rather than left out, and the member order is part of the
    // expectation.
    EXPECT_EQ(StoredJson(),
              R"({"AccessToken":null,"LaunchCount":1,"UserInfo":null,"RemoteConfigId":0})");

    NewRun();
    RemotePref& second = RemotePref::Instance();
    EXPECT_EQ(second.LaunchCount, 1);
    second.AccessToken = "tok";
    second.UserInfo = com::ostrel::sdk::message::UserInfo{.id = "u1", .rank = 2, .country = "VN"};
    second.Save();
    EXPECT_EQ(StoredJson(),
              R"({"AccessToken":"tok","LaunchCount":1,"UserInfo":{"id":"u1","rank":2,)"
              R"("country":"VN","properties":{}},"RemoteConfigId":0})");
    NewRun();
    EXPECT_EQ(RemotePref::Instance().UserInfo->id, "u1");
}

TEST_F(PrefTest, InitRunsOnlyForANewRecord) {
    // With nothing stored, the first access creates the record and runs Init. After the save and
    // restart the record is found in the store, so the count stays at 1.
    CountingPref::Instance().Value = 5;
    EXPECT_EQ(CountingPref::inits, 1);
    CountingPref::Instance().Save();
    NewRun();
    EXPECT_EQ(CountingPref::Instance().Value, 5);
    EXPECT_EQ(CountingPref::inits, 1);
}

TEST_F(PrefTest, UnreadableRecordIsLoggedAndReplaced) {
    // The key is process-wide, so the helper switches back to the usual one before it returns; the
    // entries after it in the list are encrypted with that key.
    auto otherKey = [] {
        UseKey("Another7Key2Local9Pr");
        std::string c = EncryptUtils::Encrypt(R"({"AccessToken":"x","LaunchCount":7})");
        UseKey(kDevKey);
        return c;
    };
    // Each entry breaks a different stage of reading. "AAAA", for example, is valid Base64 but
    // decodes to 3 bytes, less than one 8-byte cipher block.
    const std::pair<const char*, std::string> cases[] = {
        {"not Base64", "%%%not base64%%%"},
        {"not whole blocks", "AAAA"},
        {"wrong key", otherKey()},
        {"not JSON", EncryptUtils::Encrypt("LaunchCount=3")},
        {"not an object", EncryptUtils::Encrypt("[1,2]")},
        {"wrong member type", EncryptUtils::Encrypt(R"({"LaunchCount":"three"})")},
    };
    for (const auto& [what, stored] : cases) {
        SCOPED_TRACE(what);
        // Emptied for each case, so an error from an earlier one cannot satisfy the check.
        platform::Log::ClearCapture();
        platform::SettingsStore::Main().SetString(kStorageKey, stored);
        NewRun();
        RemotePref& pref = RemotePref::Instance();
        EXPECT_EQ(pref.LaunchCount, 0);
        EXPECT_TRUE(platform::Log::ContainsError("Pref record remote_pref could not be read back"));
        pref.LaunchCount += 1;
        pref.Save();
        EXPECT_EQ(StoredJson(),
                  R"({"AccessToken":null,"LaunchCount":1,"UserInfo":null,"RemoteConfigId":0})");
    }
}

TEST_F(PrefTest, StoredEmptyTextIsANewRecord) {
    platform::SettingsStore::Main().SetString(kStorageKey, "");
    EXPECT_EQ(RemotePref::Instance().LaunchCount, 0);
    EXPECT_FALSE(platform::Log::ContainsError("could not be read back"));
}

TEST_F(PrefTest, WithoutAKeyTheRecordStaysInMemoryWithOneError) {
    UseKey("");
    RemotePref& pref = RemotePref::Instance();
    pref.LaunchCount = 3;
    pref.Save();
    // The second save meets the same missing key, yet the count below allows one error in total,
    // so the report must not repeat.
    pref.Save();
    // No NewRun comes in between, so the 3 is read from the record still in memory.
    EXPECT_EQ(RemotePref::Instance().LaunchCount, 3);
    EXPECT_FALSE(platform::SettingsStore::Main().HasKey(kStorageKey));
    int errors = 0;
    for (const auto& line : platform::Log::Captured()) {
        if (line.level == platform::Log::Level::Error &&
            line.text.find("no pref key is configured") != std::string::npos) {
            ++errors;
        }
    }
    EXPECT_EQ(errors, 1);
}
