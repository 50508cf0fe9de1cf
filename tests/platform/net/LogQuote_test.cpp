#include "platform/net/LogQuote.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::net {
namespace {

// A frame from the server quoted in the log: token values hidden wherever the frame was cut
// or broken, the rest kept, the whole at most the given length.
TEST(LogQuote, HidesTokenValuesAndCuts) {
    const std::string longFrame = "42[\"x\",\"" + std::string(200, 'a') + "\"]";
    struct Case {
        std::string frame;
        size_t max;
        std::string expected;
    } cases[] = {
        {R"(42["init_session",{"accessToken":"tok-1","userInfo":{)", 80,
         R"(42["init_session",{"accessToken":"***","userInfo":{)"},
        // Cut inside the value: nothing of it shows.
        {R"(42["init_session",{"accessToken":"tok-SECRET-2)", 80,
         R"(42["init_session",{"accessToken":"***")"},
        {R"(42[{"ACCESS_TOKEN" : "tok-3"},{"accesstoken":null}])", 80,
         R"(42[{"ACCESS_TOKEN" : "***"},{"accesstoken":null}])"},
        // Escaped inside a text, and a bare value.
        {R"(42["s","{\"accessToken\":\"tok-4\"}",{accessToken:tok-5}])", 80,
         R"(42["s","{\"accessToken\":"***"}",{accessToken:***}])"},
        {R"(42["mentions accessToken only"])", 80, R"(42["mentions accessToken only"])"},
        {longFrame, 20, "42[\"x\",\"aaaaaaaaaaaa… (210 bytes)"},
        // The token starts inside what is shown and ends past it.
        {R"(42[{"accessToken":")" + std::string(100, 'k') + R"("},")" + std::string(50, 'z') +
             "\"]",
         30, R"(42[{"accessToken":"***"},"zzzz… (175 bytes))"},
        {"", 80, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QuoteForLog(c.frame, c.max), c.expected) << c.frame;
    }
}

}  // namespace
}  // namespace platform::net
