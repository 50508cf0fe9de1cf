/*
 * Tests the conversion of remote config text to numbers and booleans, and the fetch that makes
 * such values active. The conversion tests build ConfigValue objects directly. The fetch tests
 * start a ServiceHost with a chosen latency, write remote_config.json for it, then fetch and wait
 * for the continuation before reading values from the default instance. A failed fetch is reported
 * in the outcome, and the values stay as they were before it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <optional>

#include "platform/Log.h"
#include "platform/vendor/RemoteConfigSdk.h"
#include "support/ServiceHost.h"

using platform::AsyncOutcome;
using platform::ConfigValue;
using platform::ConfigValueError;
using platform::Json;
using platform::RemoteConfigSdk;
using platform::ValueSource;

TEST(ConfigValue, LongConversion) {
    struct Case {
        const char* text;
        std::optional<int64_t> want;
    };
    // The whole text must be one integer that fits in 64 bits. A sign is accepted, but spaces on
    // either side, a fraction or an empty text are errors. The last row has 20 digits, while
    // INT64_MAX has 19, so it must throw and not wrap or clamp.
    for (const Case& c : std::initializer_list<Case>{{"45", 45},
                                                     {"-3", -3},
                                                     {"+7", 7},
                                                     {"9223372036854775807", INT64_MAX},
                                                     {"", std::nullopt},
                                                     {"abc", std::nullopt},
                                                     {"3.5", std::nullopt},
                                                     {" 4", std::nullopt},
                                                     {"4 ", std::nullopt},
                                                     {"99999999999999999999", std::nullopt}}) {
        ConfigValue v("k", c.text, ValueSource::RemoteValue);
        if (c.want) {
            EXPECT_EQ(v.LongValue(), *c.want) << c.text;
        } else {
            EXPECT_THROW(v.LongValue(), ConfigValueError) << c.text;
        }
    }
}

// Text that isn't a known boolean word throws instead of counting as false, and so does an empty
// value. The upper case row shows that case is ignored for "false".
TEST(ConfigValue, BooleanAndDoubleConversion) {
    EXPECT_TRUE(ConfigValue("k", "true", ValueSource::RemoteValue).BooleanValue());
    EXPECT_TRUE(ConfigValue("k", "1", ValueSource::RemoteValue).BooleanValue());
    EXPECT_FALSE(ConfigValue("k", "FALSE", ValueSource::RemoteValue).BooleanValue());
    EXPECT_THROW(ConfigValue("k", "", ValueSource::StaticValue).BooleanValue(), ConfigValueError);
    EXPECT_THROW(ConfigValue("k", "maybe", ValueSource::RemoteValue).BooleanValue(),
                 ConfigValueError);
    EXPECT_DOUBLE_EQ(ConfigValue("k", "2.5", ValueSource::RemoteValue).DoubleValue(), 2.5);
    EXPECT_THROW(ConfigValue("k", "", ValueSource::StaticValue).DoubleValue(), ConfigValueError);
    // A parser such as strtod would stop at the x and return 2.5; here the rest of the text makes
    // the value invalid. It would also accept "nan", which is refused below.
    EXPECT_THROW(ConfigValue("k", "2.5x", ValueSource::RemoteValue).DoubleValue(),
                 ConfigValueError);
    EXPECT_THROW(ConfigValue("k", "nan", ValueSource::RemoteValue).DoubleValue(), ConfigValueError);
}

namespace {
// Fetches once and waits for the continuation.
std::optional<AsyncOutcome> FetchOnce(ServiceHost& h) {
    // The flag is atomic and set after the outcome is stored, so whoever sees it true can read the
    // outcome even if the continuation ran on another thread.
    std::atomic<bool> done{false};
    AsyncOutcome outcome;
    RemoteConfigSdk::DefaultInstance().FetchAndActivateAsync([&](const AsyncOutcome& o) {
        outcome = o;
        done = true;
    });
    if (!h.WaitFor([&] { return done.load(); })) {
        // No value means that the continuation didn't run in time, which differs from an outcome
        // that reports a fault.
        return std::nullopt;
    }
    return outcome;
}

Json FastFetch() {
    return Json{{"remoteConfig", {{"fetchLatencyMs", 0}}}};
}
}  // namespace

TEST(StandInRemoteConfig, FetchActivatesTheSourceValues) {
    ServiceHost h(FastFetch());
    h.WriteFile("remote_config.json", R"({"levelShowAOA": "5", "country": "vn"})");
    // Writing the file changes nothing by itself: until a fetch has activated it, the key reads as
    // empty text.
    EXPECT_EQ(RemoteConfigSdk::DefaultInstance().GetValue("country").StringValue(), "");
    auto out = FetchOnce(h);
    ASSERT_TRUE(out);
    EXPECT_FALSE(out->faulted) << out->error;
    auto& rc = RemoteConfigSdk::DefaultInstance();
    EXPECT_EQ(rc.GetValue("levelShowAOA").LongValue(), 5);
    EXPECT_EQ(rc.GetValue("country").StringValue(), "vn");
    EXPECT_EQ(rc.GetValue("country").Source(), ValueSource::RemoteValue);
    // A key absent from the file isn't an error to look up. It gives a static value with no usable
    // text, so the caller can check the source, while converting it to a number throws.
    auto absent = rc.GetValue("levelOrder");
    EXPECT_EQ(absent.Source(), ValueSource::StaticValue);
    EXPECT_THROW(absent.LongValue(), ConfigValueError);
}

// Each row breaks the source in a different way: no file, broken JSON, an array at the top, and a
// number where text is required. The last one also holds a valid country, which shows that one
// wrong entry rejects the whole document.
TEST(StandInRemoteConfig, BadSourcesFaultWithTheReasonLogged) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: no file
        const char* reason;
    };
    for (const Case& c :
         std::initializer_list<Case>{{"missing", nullptr, "no such remote config file"},
                                     {"not JSON", "{levelShowAOA: 5", "remote_config.json"},
                                     {"not an object", R"(["5"])", "must be a JSON object"},
                                     {"wrongly typed", R"({"country": "vn", "levelShowAOA": 5})",
                                      "the value of 'levelShowAOA' must be text"}}) {
        // A new host for each row keeps a file written for one case from being found by the next.
        ServiceHost h(FastFetch());
        if (c.text) {
            h.WriteFile("remote_config.json", c.text);
        }
        // Cleared before the fetch, so the error found below belongs to this row and not to an
        // earlier one.
        platform::Log::ClearCapture();
        auto out = FetchOnce(h);
        ASSERT_TRUE(out) << c.name;
        EXPECT_TRUE(out->faulted) << c.name;
        EXPECT_NE(out->error.find(c.reason), std::string::npos) << c.name << ": " << out->error;
        EXPECT_TRUE(platform::Log::ContainsError("Remote config fetch failed")) << c.name;
        // Nothing of a rejected document becomes active.
        EXPECT_EQ(RemoteConfigSdk::DefaultInstance().GetValue("country").StringValue(), "")
            << c.name;
    }
}

// The source needs 50 ms and the limit is 10 ms. The file itself is valid, so the timeout is the
// reason for the fault.
TEST(StandInRemoteConfig, FetchSlowerThanTheTimeoutFails) {
    ServiceHost h(Json{{"remoteConfig", {{"fetchLatencyMs", 50}}}});
    h.WriteFile("remote_config.json", R"({"country": "vn"})");
    std::atomic<bool> done{false};
    auto& rc = RemoteConfigSdk::DefaultInstance();
    // The settings are a local copy; the new timeout takes effect when they are handed back, which
    // has to come before the fetch.
    auto s = rc.GetConfigSettings();
    s.fetchTimeoutInMilliseconds = 10;
    rc.SetConfigSettingsAsync(s, [](const AsyncOutcome&) {});
    AsyncOutcome outcome;
    rc.FetchAndActivateAsync([&](const AsyncOutcome& o) {
        outcome = o;
        done = true;
    });
    ASSERT_TRUE(h.WaitFor([&] { return done.load(); }));
    EXPECT_TRUE(outcome.faulted);
    EXPECT_EQ(rc.GetValue("country").StringValue(), "");
}
