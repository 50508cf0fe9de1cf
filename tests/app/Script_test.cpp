/*
 * These tests pin down the script language and the command line flags that drive the game.
 * ParseScript turns text into a list of ScriptEvent, and the cases compare kinds, times,
 * positions, fingers and source lines with hand-worked values. Bad input has to arrive as
 * std::invalid_argument, so the rejection cases fail if a call returns, and then search the
 * message for the part that helps the script's writer. FormatScriptEvent is checked as the inverse
 * of the parser, and ParseOptions in the same accept-and-reject style.
 */
#include <gtest/gtest.h>

#include <tuple>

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
    // Fatal on purpose, since the checks below index up to events[5].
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
    // The huge number is tried both as the time and as a coordinate, where the trailing x keeps it
    // from being a number at all.
    for (const std::string& text : {number + " press 1 2", "1 press " + number + "x 2"}) {
        try {
            ParseScript(text, "s.txt");
            ADD_FAILURE() << "accepted a 1 MB line";
        } catch (const std::invalid_argument& e) {
            const std::string what = e.what();
            // Together with the 100-character check below, this brackets the quoting: enough of
            // the line to recognise it, but the whole message under 400 characters.
            EXPECT_LT(what.size(), 400u);
            EXPECT_NE(what.find("s.txt:1: "), std::string::npos) << what;
            EXPECT_NE(what.find(text.substr(0, 100)), std::string::npos);
        }
    }
}

// The gestures are read as the touches they make, in time order, on the line they came from.
TEST(ScriptTest, GesturesExpandToTouches) {
    using K = ScriptEvent::Kind;
    struct Case {
        const char* line;
        std::vector<std::tuple<float, K, int>> touches;  // time, kind, finger
    };
    // A tap is a press and a release 0.05 s later. The gap of `taps` runs from press to press, so
    // 3 taps with a gap of 0.2 press at 0, 0.2 and 0.4. The commands ending in 2 act on finger 1,
    // the others on finger 0.
    const std::vector<Case> cases = {
        {"1 tap 2 3", {{1, K::Press, 0}, {1.05f, K::Release, 0}}},
        {"1 hold 2 3 1.5", {{1, K::Press, 0}, {2.5f, K::Release, 0}}},
        {"0 doubletap 0 0",
         {{0, K::Press, 0}, {0.05f, K::Release, 0}, {0.15f, K::Press, 0}, {0.2f, K::Release, 0}}},
        {"0 taps 0 0 3 0.2",
         {{0, K::Press, 0},
          {0.05f, K::Release, 0},
          {0.2f, K::Press, 0},
          {0.25f, K::Release, 0},
          {0.4f, K::Press, 0},
          {0.45f, K::Release, 0}}},
        {"2 press2 1 1", {{2, K::Press, 1}}},
        {"2 release2", {{2, K::Release, 1}}},
        {"0 shake", {{0, K::Shake, 0}}},
    };
    for (const Case& c : cases) {
        const auto events = ParseScript(c.line, "s.txt");
        ASSERT_EQ(events.size(), c.touches.size()) << c.line;
        for (size_t i = 0; i < events.size(); ++i) {
            EXPECT_NEAR(events[i].time, std::get<0>(c.touches[i]), 1e-4) << c.line << " #" << i;
            EXPECT_EQ(events[i].kind, std::get<1>(c.touches[i])) << c.line << " #" << i;
            EXPECT_EQ(events[i].finger, std::get<2>(c.touches[i])) << c.line << " #" << i;
            EXPECT_EQ(events[i].line, 1);
        }
    }
}

TEST(ScriptTest, TwoFingerGesturesMoveBothFingers) {
    // Spread from 1 to 3 units apart around (0, 2) in 0.5 s: both fingers end 1.5 from it.
    const auto events = ParseScript("1 pinch 0 2 1 3 0.5", "s.txt");
    // Room for a press, a move and a release from each of the two fingers.
    ASSERT_GE(events.size(), 6u);
    EXPECT_EQ(events.front().kind, ScriptEvent::Kind::Press);
    EXPECT_FLOAT_EQ(events[0].x + events[1].x, 0);
    // The events are in time order, so after the loop these hold each finger's final x. Starting
    // at 0, they also fail the checks below if a finger never moves.
    float last0 = 0, last1 = 0;
    for (const ScriptEvent& e : events) {
        if (e.kind == ScriptEvent::Kind::Move) {
            (e.finger == 0 ? last0 : last1) = e.x;
            EXPECT_FLOAT_EQ(e.y, 2);
            EXPECT_LE(e.time, 1.5f + 1e-4f);
        }
    }
    EXPECT_FLOAT_EQ(last0, -1.5f);
    EXPECT_FLOAT_EQ(last1, 1.5f);
    EXPECT_EQ(events.back().kind, ScriptEvent::Kind::Release);
    // drag2 keeps the spacing and moves the point between the fingers.
    const auto drag = ParseScript("0 drag2 0 0 0 4 1", "s.txt");
    // Two releases, one per finger, are expected to end the gesture, which puts the last move
    // third from the end.
    const ScriptEvent& lastMove = drag[drag.size() - 3];
    EXPECT_EQ(lastMove.kind, ScriptEvent::Kind::Move);
    EXPECT_FLOAT_EQ(lastMove.y, 4);
}

TEST(ScriptTest, MotionCommandsSetGravity) {
    struct Case {
        const char* line;
        float x, y, z;
    };
    // A tilt of d degrees gives (sin d, -cos d, 0): -30 becomes (-0.5, -0.866, 0). An explicit
    // gravity vector is kept as written, not scaled to length 1.
    for (const Case& c :
         {Case{"0 tilt 90", 1, 0, 0}, Case{"0 tilt -30", -0.5f, -0.866f, 0},
          Case{"0 flip", 0, 0, 1}, Case{"0 flat", 0, 0, -1}, Case{"0 upright", 0, -1, 0},
          Case{"0 gravity 0.1 -0.5 0.8", 0.1f, -0.5f, 0.8f}}) {
        const auto events = ParseScript(c.line, "s.txt");
        ASSERT_EQ(events.size(), 1u) << c.line;
        EXPECT_EQ(events[0].kind, ScriptEvent::Kind::Gravity) << c.line;
        EXPECT_NEAR(events[0].x, c.x, 1e-3) << c.line;
        EXPECT_NEAR(events[0].y, c.y, 1e-3) << c.line;
        EXPECT_NEAR(events[0].z, c.z, 1e-3) << c.line;
    }
}

TEST(ScriptTest, BadGestureLinesNameTheProblem) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Limits are probed just outside their range: 0 and 101 taps, 61 seconds, 91 degrees. A tap's
    // gap must exceed 0.05 s, the time its finger stays down, or the next press would come before
    // the release.
    for (const Case& c :
         {Case{"1 tap 1", "tap needs X Y"}, Case{"1 hold 1 2", "hold needs X Y SECONDS"},
          Case{"1 hold 1 2 0", "SECONDS above 0"},
          Case{"1 taps 1 2 0", "whole COUNT from 1 to 100"}, Case{"1 taps 1 2 2.5", "whole COUNT"},
          Case{"1 taps 1 2 101", "whole COUNT"}, Case{"1 taps 1 2 3 0.01", "GAP above 0.05"},
          Case{"1 pinch 0 0 1 2", "pinch needs X Y FROM TO SECONDS"},
          Case{"1 pinch 0 0 -1 2 1", "spacings of 0 or more"},
          Case{"1 drag2 0 0 1 1 0", "SECONDS above 0"}, Case{"1 drag2 0 0 1 1 1e9", "at most 60"},
          Case{"1 pinch 0 0 1 2 61", "at most 60"}, Case{"1 tilt 91", "from -90 to 90"},
          Case{"1 tilt", "tilt needs DEGREES"}, Case{"1 gravity 0 0 0", "a direction"},
          Case{"1 gravity 0 -1", "gravity needs X Y Z"}, Case{"1 shake 2", "unexpected text"},
          Case{"1 flip up", "unexpected text"}, Case{"1 press2 1 1 1", "unexpected text"}}) {
        try {
            ParseScript(c.text, "s.txt");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("s.txt:1:"), std::string::npos) << e.what();
        }
    }
}

// What --record writes reads back as the same events.
TEST(ScriptTest, FormattedEventsReadBack) {
    // The comparison is of text, so this input must already be in the formatter's own form: sorted
    // by time, single spaces, no padding zeros.
    const std::string text =
        "0.5 press 1.25 -3\n0.517 move2 -0.333 4\n1 release2\n1.2 gravity 0.5 -0.866 0\n"
        "2 shake\n2.5 release\n3 click BtnClose\n";
    const auto events = ParseScript(text, "s.txt");
    std::string again;
    for (const ScriptEvent& e : events) {
        again += FormatScriptEvent(e) + "\n";
    }
    EXPECT_EQ(again, text);
}

TEST(OptionsTest, ParsesFlagsAndRejectsBadOnes) {
    const char* ok[] = {"quibble",  "--headless", "--dt",   "0.02",       "--seconds",
                        "3",        "--dump",     "d.json", "--data-dir", "D",
                        "--replay", "2",          "--wrong"};
    // The count is given by hand and must match the array when a flag is added.
    Options o = ParseOptions(13, ok);
    EXPECT_TRUE(o.headless);
    EXPECT_FLOAT_EQ(o.dt, 0.02f);
    EXPECT_EQ(*o.seconds, 3.0f);
    EXPECT_EQ(o.dataDir, "D");
    EXPECT_EQ(*o.replay, 2);
    // A single level is a range of one, so both ends are 2.
    EXPECT_EQ(o.replayLast, 2);
    const char* range[] = {"quibble", "--replay", "1-17"};
    o = ParseOptions(3, range);
    EXPECT_EQ(*o.replay, 1);
    EXPECT_EQ(o.replayLast, 17);
    // `--wrong` is refused with a range and without `--replay`; the accepted list above pairs it
    // with one level.
    for (std::vector<const char*> bad : {std::vector<const char*>{"quibble", "--nope"},
                                         {"quibble", "--replay", "2-"},
                                         {"quibble", "--replay", "x"},
                                         {"quibble", "--replay", "1-17", "--wrong"},
                                         {"quibble", "--dt"},
                                         {"quibble", "--dt", "0"},
                                         {"quibble", "--seconds", "abc"},
                                         {"quibble", "--wrong"}}) {
        // Some lists hold only two entries, hence the size test before bad[2] is printed.
        EXPECT_THROW(ParseOptions(static_cast<int>(bad.size()), bad.data()), std::invalid_argument)
            << bad[1] << " " << (bad.size() > 2 ? bad[2] : "");
    }
}

}  // namespace
