#include <gtest/gtest.h>

#include "app/Options.h"
#include "app/Script.h"

namespace {

TEST(ScriptTest, ParsesCommandsInTimeOrder) {
    auto events = ParseScript(
        "# a comment\n"
        "1.5 release\n"
        "0.5 press 1 -2.5\n"
        "\n"
        "1.0 move 2 3\n"
        "2 click ButtonHint\n"
        "3 focus false\n"
        "4 dump out.json\n",
        "s.txt");
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].kind, ScriptEvent::Kind::Press);
    EXPECT_FLOAT_EQ(events[0].y, -2.5f);
    EXPECT_EQ(events[1].kind, ScriptEvent::Kind::Move);
    EXPECT_EQ(events[2].kind, ScriptEvent::Kind::Release);
    EXPECT_EQ(events[3].text, "ButtonHint");
    EXPECT_EQ(events[4].text, "false");
    EXPECT_EQ(events[5].line, 8);
}

TEST(ScriptTest, BadLinesNameTheLine) {
    struct Case {
        const char* text;
        const char* expected;
    };
    for (const Case& c :
         {Case{"x press 1 2", "s.txt:1: expected a time"},
          Case{"1 jump", "s.txt:1: unknown command"},
          Case{"\n1 press 1", "s.txt:2: press needs X Y"},
          Case{"1 focus maybe", "focus needs true or false"},
          Case{"1 release now", "unexpected text"}, Case{"-1 quit", "expected a time"}}) {
        try {
            ParseScript(c.text, "s.txt");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST(ScriptTest, ABadLongLineIsQuotedOnlyInPart) {
    // A 1 MB number once came back whole on stderr.
    const std::string number(1 << 20, '7');
    for (const std::string& text : {number + " press 1 2", "1 press " + number + "x 2"}) {
        try {
            ParseScript(text, "s.txt");
            ADD_FAILURE() << "accepted a 1 MB line";
        } catch (const std::invalid_argument& e) {
            const std::string what = e.what();
            EXPECT_LT(what.size(), 400u);
            EXPECT_NE(what.find("s.txt:1: "), std::string::npos) << what;
            EXPECT_NE(what.find(text.substr(0, 100)), std::string::npos);
        }
    }
}

TEST(OptionsTest, ParsesFlagsAndRejectsBadOnes) {
    const char* ok[] = {"quibble",  "--headless", "--dt",   "0.02",       "--seconds",
                        "3",        "--dump",     "d.json", "--data-dir", "D",
                        "--replay", "2",          "--wrong"};
    Options o = ParseOptions(13, ok);
    EXPECT_TRUE(o.headless);
    EXPECT_FLOAT_EQ(o.dt, 0.02f);
    EXPECT_EQ(*o.seconds, 3.0f);
    EXPECT_EQ(o.dataDir, "D");
    EXPECT_EQ(*o.replay, 2);
    EXPECT_EQ(o.replayLast, 2);
    const char* range[] = {"quibble", "--replay", "1-17"};
    o = ParseOptions(3, range);
    EXPECT_EQ(*o.replay, 1);
    EXPECT_EQ(o.replayLast, 17);
    for (std::vector<const char*> bad : {std::vector<const char*>{"quibble", "--nope"},
                                         {"quibble", "--replay", "2-"},
                                         {"quibble", "--replay", "x"},
                                         {"quibble", "--replay", "1-17", "--wrong"},
                                         {"quibble", "--dt"},
                                         {"quibble", "--dt", "0"},
                                         {"quibble", "--seconds", "abc"},
                                         {"quibble", "--wrong"}}) {
        EXPECT_THROW(ParseOptions(static_cast<int>(bad.size()), bad.data()), std::invalid_argument)
            << bad[1] << " " << (bad.size() > 2 ? bad[2] : "");
    }
}

}  // namespace
