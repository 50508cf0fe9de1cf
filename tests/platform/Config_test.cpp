/*
 * Checks how settings are looked up by dotted key, how bad values are reported, and how the
 * environment overrides them; a separate test maps locale names to language numbers. The
 * configuration is global: each test installs its own JSON with Set and then reads through the
 * typed getters. Teardown clears both the JSON and the variables so that no test sees another's
 * values.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/Config.h"
#include "platform/Device.h"

namespace {

class ConfigTest : public ::testing::Test {
protected:
    void TearDown() override {
        unsetenv("QUIBBLE_TELEMETRY_URL");
        unsetenv("QUIBBLE_ADS_AUTOCLOSE");
        platform::Config::Set(platform::Json::object());
    }
};

TEST_F(ConfigTest, DottedKeysWithDefaultsAndTypeErrorsNamingTheKey) {
    platform::Config::Set(
        platform::Json::parse(
            R"({"ads": {"autoClose": "yes", "fill": 0.5}, "telemetry": {"appId": 7}})"),
        "dev.json");
    // A key that is there wins over any default; the default is returned only for a missing key. A
    // value of the wrong type throws instead of falling back.
    EXPECT_EQ(platform::Config::GetInt("telemetry.appId"), 7);
    EXPECT_EQ(platform::Config::GetInt("telemetry.missing", 3), 3);
    EXPECT_DOUBLE_EQ(platform::Config::GetDouble("ads.fill"), 0.5);
    try {
        platform::Config::GetBool("ads.autoClose");
        FAIL();
    } catch (const std::runtime_error& e) {
        // The name given to Set as its second argument opens the error text.
        EXPECT_STREQ(e.what(), "dev.json: key 'ads.autoClose' must be true or false");
    }
}

TEST_F(ConfigTest, IntegerThatDoesNotFit32BitsNamesTheKey) {
    // One above the 32-bit maximum, one below the minimum, and 2^64 - 1, which does not fit a
    // signed 64-bit integer either.
    for (const char* big : {"2147483648", "-2147483649", "18446744073709551615"}) {
        platform::Config::Set(
            platform::Json::parse(std::string(R"({"telemetry": {"appId": )") + big + "}}"),
            "dev.json");
        EXPECT_EQ(platform::Config::GetInt32("telemetry.missing", 5), 5);
        try {
            platform::Config::GetInt32("telemetry.appId");
            FAIL() << big;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("dev.json: key 'telemetry.appId' must be"),
                      std::string::npos)
                << e.what();
        }
    }
    // The limit itself is still accepted.
    platform::Config::Set(platform::Json::parse(R"({"telemetry": {"appId": 2147483647}})"));
    EXPECT_EQ(platform::Config::GetInt32("telemetry.appId"), INT32_MAX);
}

TEST_F(ConfigTest, EnvironmentOverridesTheFile) {
    // The variable's name does not follow the key it overrides, telemetry.serverAddress. The text
    // "1" in the other one reads as true.
    setenv("QUIBBLE_TELEMETRY_URL", "http://127.0.0.1:4000/socket.io/", 1);
    setenv("QUIBBLE_ADS_AUTOCLOSE", "1", 1);
    platform::Config::Set(platform::Json::parse(
        R"({"telemetry": {"serverAddress": "http://x/socket.io/"}, "ads": {"autoClose": false}})"));
    EXPECT_EQ(platform::Config::GetString("telemetry.serverAddress"),
              "http://127.0.0.1:4000/socket.io/");
    EXPECT_TRUE(platform::Config::GetBool("ads.autoClose"));
}

TEST(DeviceTest, LocaleMapsOntoThePlatformNumbering) {
    struct Case {
        const char* locale;
        int number;
    };
    // The encoding after the dot does not matter, but for Chinese the region does: zh_CN, zh_TW
    // and plain zh give three numbers. "C" counts as English, and an unknown language gives 42.
    for (const Case& c : {Case{"vi_VN.UTF-8", 39}, Case{"en_US.UTF-8", 10}, Case{"pt_BR", 28},
                          Case{"zh_CN.UTF-8", 40}, Case{"zh_TW", 41}, Case{"zh", 6},
                          Case{"ja_JP.UTF-8", 22}, Case{"C", 10}, Case{"xx_YY", 42}}) {
        EXPECT_EQ(platform::Device::LanguageFromLocale(c.locale), c.number) << c.locale;
    }
}

}  // namespace
