/*
 * Turns replay script text into a time-ordered list of simple input events, and single events back
 * into script lines. ParseScript walks the text, checks each line's time and hands the rest to a
 * Line object; ReadCommand picks the argument check for the command and lets Line append events to
 * the shared list. Gestures thus become presses, moves and releases offset from their line's time.
 * Errors leave through one throwing callback, so a script yields its whole list or nothing. The
 * final sort interleaves gestures that overlap.
 */
#include "app/Script.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <numbers>
#include <sstream>
#include <stdexcept>

#include "platform/Files.h"
#include "platform/LogThrottle.h"

namespace {
using Kind = ScriptEvent::Kind;
constexpr size_t kQuotedLineBytes = 200;

// Gestures as fingers make them: a tap is down for a few frames, and the two fingers of tap2,
// pinch and drag2 lie side by side on a horizontal line (world units).
constexpr float kTapSeconds = 0.05f;
constexpr float kDoubleTapGap = 0.15f;
constexpr float kDefaultTapsGap = 0.15f;
constexpr float kTwoFingerSpacing = 0.8f;
constexpr float kGestureStep = 1.0f / 30.0f;
// At two events per tap, a line makes at most 200. The error text of taps spells this limit out in
// digits, so change both together.
constexpr int kMaxTaps = 100;
// A two-finger gesture moves every 1/30 s: a minute of it is plenty, and keeps a line's events
// few.
constexpr float kMaxGestureSeconds = 60;

// Shown for an unknown or missing command. The list is kept by hand: a command added to
// ReadCommand has to be added here too.
const char* const kCommandList =
    "press, move, release, press2, move2, release2, tap, hold, doubletap, taps, tap2, pinch, "
    "drag2, shake, tilt, gravity, flip, upright, flat, click, pause, resume, focus, quit, dump, "
    "screenshot";

// Accepts a word only if all of it is a finite number: for "1.5s" stof uses 3 of 4 characters, so
// the word is refused. The isfinite test is needed because stof also reads "nan" and "inf"; text
// that is no number, or is out of range, makes it throw, which becomes false.
bool ParseFloat(const std::string& word, float& out) {
    try {
        size_t used = 0;
        out = std::stof(word, &used);
        return used == word.size() && std::isfinite(out);
    } catch (const std::exception&) {
        return false;
    }
}

// One line's command and arguments, and the events it makes.
class Line {
public:
    Line(ScriptEvent base, std::string command, std::vector<std::string> args,
         std::vector<ScriptEvent>& out, std::function<void(const std::string&)> fail)
        : base_(std::move(base)),
          command_(std::move(command)),
          args_(std::move(args)),
          out_(out),
          fail_(std::move(fail)) {}

    // Exactly `count` numbers (or between min and max), else the usage.
    std::vector<float> Numbers(size_t min, size_t max, const std::string& usage) {
        // Too many words and too few get different messages. Commands without arguments can
        // therefore pass an empty usage: with min 0 only the "unexpected text" branch can be
        // reached.
        if (args_.size() < min || args_.size() > max) {
            fail_(args_.size() > max ? "unexpected text after the command"
                                     : command_ + " needs " + usage);
        }
        std::vector<float> v(args_.size());
        for (size_t i = 0; i < args_.size(); ++i) {
            if (!ParseFloat(args_[i], v[i])) {
                fail_(command_ + " needs " + usage);
            }
        }
        return v;
    }
    // For commands with a single text argument. Arguments were split at whitespace, so a name
    // containing a space arrives as two words and is refused.
    std::string Word(const std::string& usage) {
        if (args_.empty()) {
            fail_(command_ + " needs " + usage);
        }
        if (args_.size() > 1) {
            fail_("unexpected text after the command");
        }
        return args_[0];
    }
    void Fail(const std::string& why) { fail_(why); }

    // Copies the line's time and number from base_ and shifts the time by `after` seconds. The
    // returned reference points into the shared vector and is good only until the next Add, so
    // callers set `text` or `z` on it at once.
    ScriptEvent& Add(float after, Kind kind, int finger = 0, float x = 0, float y = 0) {
        ScriptEvent e = base_;
        e.time += after;
        e.kind = kind;
        e.finger = finger;
        e.x = x;
        e.y = y;
        out_.push_back(e);
        return out_.back();
    }
    void Tap(float after, float x, float y) {
        Add(after, Kind::Press, 0, x, y);
        Add(after + kTapSeconds, Kind::Release, 0);
    }
    void Gravity(float x, float y, float z) { Add(0, Kind::Gravity, 0, x, y).z = z; }
    // Two fingers from one centre and spacing to another over `seconds`, then lifted.
    void TwoFingers(float x0, float y0, float gap0, float x1, float y1, float gap1, float seconds) {
        Add(0, Kind::Press, 0, x0 - gap0 / 2, y0);
        Add(0, Kind::Press, 1, x0 + gap0 / 2, y0);
        // One step per 1/30 s: 0.5 seconds gives 15 steps. Very short gestures round to 0, and the
        // minimum of 1 makes sure that the fingers still reach their end position.
        const int steps = std::max(1, static_cast<int>(std::lround(seconds / kGestureStep)));
        for (int i = 1; i <= steps; ++i) {
            // Runs from 1/steps to exactly 1, as the presses already cover the start. A pinch at x
            // 0 from spacing 2 to 1 starts at -1 and 1, is at -0.75 and 0.75 halfway, and ends at
            // -0.5 and 0.5.
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            const float x = x0 + (x1 - x0) * t, y = y0 + (y1 - y0) * t;
            const float gap = gap0 + (gap1 - gap0) * t;
            Add(seconds * t, Kind::Move, 0, x - gap / 2, y);
            Add(seconds * t, Kind::Move, 1, x + gap / 2, y);
        }
        // The lift comes 0.05 s after the last move, so the fingers rest at the end position
        // first.
        Add(seconds + kTapSeconds, Kind::Release, 0);
        Add(seconds + kTapSeconds, Kind::Release, 1);
    }

private:
    ScriptEvent base_;
    std::string command_;
    std::vector<std::string> args_;
    std::vector<ScriptEvent>& out_;
    // Must throw and not return: the checks above carry on as if the arguments were good, and Word
    // would otherwise read args_[0] of an empty list.
    std::function<void(const std::string&)> fail_;
};

const std::string kPoint = "X Y in world units";

void ReadCommand(Line& l, const std::string& command) {
    // The tables group commands that take the same arguments; the number beside a kind is the
    // finger, so press and press2 differ only there.
    static const std::map<std::string, std::pair<Kind, int>> touches = {
        {"press", {Kind::Press, 0}},
        {"move", {Kind::Move, 0}},
        {"press2", {Kind::Press, 1}},
        {"move2", {Kind::Move, 1}}};
    static const std::map<std::string, std::pair<Kind, int>> bare = {
        {"release", {Kind::Release, 0}}, {"release2", {Kind::Release, 1}},
        {"pause", {Kind::Pause, 0}},     {"resume", {Kind::Resume, 0}},
        {"quit", {Kind::Quit, 0}},       {"shake", {Kind::Shake, 0}}};
    static const std::map<std::string, Kind> named = {
        {"click", Kind::Click}, {"dump", Kind::Dump}, {"screenshot", Kind::Screenshot}};
    if (auto t = touches.find(command); t != touches.end()) {
        const auto p = l.Numbers(2, 2, kPoint);
        l.Add(0, t->second.first, t->second.second, p[0], p[1]);
    } else if (auto b = bare.find(command); b != bare.end()) {
        l.Numbers(0, 0, "");
        l.Add(0, b->second.first, b->second.second);
    } else if (auto n = named.find(command); n != named.end()) {
        const std::string word = l.Word("an argument");
        l.Add(0, n->second).text = word;
    } else if (command == "focus") {
        const std::string word = l.Word("true or false");
        if (word != "true" && word != "false") {
            l.Fail("focus needs true or false");
        }
        l.Add(0, Kind::Focus).text = word;
    } else if (command == "gravity") {
        const auto g = l.Numbers(3, 3, "X Y Z in g");
        // A vector this short gives no clear direction. Longer ones are passed on as written,
        // without being scaled to length 1.
        if (std::hypot(g[0], g[1], g[2]) < 0.1f) {
            l.Fail("gravity needs a direction (X Y Z not all near 0)");
        }
        l.Gravity(g[0], g[1], g[2]);
    } else if (command == "tilt") {
        // Degrees about the line of sight: positive lowers the right edge.
        const float deg = l.Numbers(1, 1, "DEGREES (-90 to 90)")[0];
        if (deg < -90 || deg > 90) {
            l.Fail("tilt needs DEGREES from -90 to 90");
        }
        const float rad = deg * std::numbers::pi_v<float> / 180;
        // Gravity of length 1 turned about the z axis: 0 degrees gives (0, -1, 0), the same as
        // upright, and 30 gives about (0.5, -0.87, 0).
        l.Gravity(std::sin(rad), -std::cos(rad), 0);
    } else if (command == "flip") {
        l.Numbers(0, 0, "");
        l.Gravity(0, 0, 1);  // screen down
    } else if (command == "flat") {
        l.Numbers(0, 0, "");
        l.Gravity(0, 0, -1);  // on its back, screen up
    } else if (command == "upright") {
        l.Numbers(0, 0, "");
        l.Gravity(0, -1, 0);
    } else if (command == "tap") {
        const auto p = l.Numbers(2, 2, kPoint);
        l.Tap(0, p[0], p[1]);
    } else if (command == "hold") {
        const auto p = l.Numbers(3, 3, "X Y SECONDS");
        // With 0 or less the release would not come after the press. No upper limit is needed,
        // since a hold makes two events however long it lasts.
        if (p[2] <= 0) {
            l.Fail("hold needs SECONDS above 0");
        }
        l.Add(0, Kind::Press, 0, p[0], p[1]);
        l.Add(p[2], Kind::Release);
    } else if (command == "doubletap") {
        const auto p = l.Numbers(2, 2, kPoint);
        l.Tap(0, p[0], p[1]);
        // The second press comes 0.15 s after the first, which is 0.1 s after the first release.
        l.Tap(kDoubleTapGap, p[0], p[1]);
    } else if (command == "taps") {
        const auto p = l.Numbers(3, 4, "X Y COUNT [GAP SECONDS]");
        const float gap = p.size() > 3 ? p[3] : kDefaultTapsGap;
        // The count arrives as a float; comparing it with its floor refuses 2.5, and the range is
        // checked before the cast to int below.
        if (p[2] < 1 || p[2] > kMaxTaps || p[2] != std::floor(p[2])) {
            l.Fail("taps needs a whole COUNT from 1 to 100");
        }
        // The gap runs from press to press. It has to exceed the time a tap is down, or the next
        // press would come before the previous release. With 0.15 and a count of 3, presses fall
        // at 0, 0.15 and 0.3, releases at 0.05, 0.2 and 0.35.
        if (gap <= kTapSeconds) {
            l.Fail("taps needs a GAP above 0.05 seconds");
        }
        for (int i = 0; i < static_cast<int>(p[2]); ++i) {
            l.Tap(gap * static_cast<float>(i), p[0], p[1]);
        }
    } else if (command == "tap2") {
        const auto p = l.Numbers(2, 2, kPoint);
        // Start and end are the same, so the moves stay on the spot and both fingers lift 0.1 s
        // after the press.
        l.TwoFingers(p[0], p[1], kTwoFingerSpacing, p[0], p[1], kTwoFingerSpacing, kTapSeconds);
    } else if (command == "pinch") {
        const auto p = l.Numbers(5, 5, "X Y FROM TO SECONDS (finger spacing in world units)");
        // A spacing of 0 is allowed: both fingers then share one point.
        if (p[2] < 0 || p[3] < 0 || p[4] <= 0 || p[4] > kMaxGestureSeconds) {
            l.Fail("pinch needs spacings of 0 or more and SECONDS above 0, at most 60");
        }
        l.TwoFingers(p[0], p[1], p[2], p[0], p[1], p[3], p[4]);
    } else if (command == "drag2") {
        const auto p = l.Numbers(5, 5, "X0 Y0 X1 Y1 SECONDS");
        if (p[4] <= 0 || p[4] > kMaxGestureSeconds) {
            l.Fail("drag2 needs SECONDS above 0, at most 60");
        }
        l.TwoFingers(p[0], p[1], kTwoFingerSpacing, p[2], p[3], kTwoFingerSpacing, p[4]);
    } else {
        l.Fail(std::string("unknown command (") + kCommandList + ")");
    }
}

// Writes at most three decimals. Stripping zeros stops at the decimal point at the latest, so
// "10.000" becomes "10" and not "1". A tiny negative such as -0.0004 prints as "-0.000", shrinks
// to "-0" and is returned as "0".
std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(v));
    std::string s = buf;
    // "1.500" reads as "1.5", "2.000" as "2".
    while (s.back() == '0') {
        s.pop_back();
    }
    if (s.back() == '.') {
        s.pop_back();
    }
    return s == "-0" ? "0" : s;
}
}  // namespace

std::vector<ScriptEvent> ParseScript(const std::string& text, const std::string& name) {
    std::vector<ScriptEvent> events;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Files with CRLF line ends leave the '\r' on the line. Without this, an empty line would
        // not count as blank below.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        auto fail = [&](const std::string& why) {
            // The line is quoted for recognition only: a 1 MB line must not reach stderr whole.
            throw std::invalid_argument(name + ":" + std::to_string(number) + ": " + why + ": " +
                                        platform::Shorten(line, kQuotedLineBytes));
        };
        std::istringstream in(line);
        ScriptEvent base;
        base.line = number;
        std::string word;
        if (!(in >> word) || !ParseFloat(word, base.time) || base.time < 0) {
            fail("expected a time in game seconds");
        }
        std::string command;
        if (!(in >> command)) {
            fail(std::string("unknown command (") + kCommandList + ")");
        }
        std::vector<std::string> args;
        while (in >> word) {
            args.push_back(word);
        }
        Line parsed(base, command, std::move(args), events, fail);
        ReadCommand(parsed, command);
    }
    // Lines may stand in any order, and a long gesture can outlast the next line's start: a 2 s
    // hold at 1 is released at 3, after a tap at 2. Stability keeps events with equal times in the
    // order they were added.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
    return events;
}

std::vector<ScriptEvent> LoadScript(const std::string& path) {
    std::string text;
    try {
        text = platform::ReadTextFile(path);
    } catch (const std::exception& e) {
        // Any read failure becomes the same exception type as a parse error, so callers need to
        // handle only one.
        throw std::invalid_argument(e.what());
    }
    return ParseScript(text, path);
}

std::string FormatScriptEvent(const ScriptEvent& e) {
    const std::string time = Number(e.time) + " ";
    // The second finger's commands are the first finger's with a "2" added: a press of finger 1 at
    // (2, -0.25) at 1.5 s gives "1.5 press2 2 -0.25".
    const std::string two = e.finger == 1 ? "2" : "";
    switch (e.kind) {
        case Kind::Press:
            return time + "press" + two + " " + Number(e.x) + " " + Number(e.y);
        case Kind::Move:
            return time + "move" + two + " " + Number(e.x) + " " + Number(e.y);
        case Kind::Release:
            return time + "release" + two;
        case Kind::Gravity:
            return time + "gravity " + Number(e.x) + " " + Number(e.y) + " " + Number(e.z);
        case Kind::Shake:
            return time + "shake";
        case Kind::Click:
            return time + "click " + e.text;
        case Kind::Pause:
            return time + "pause";
        case Kind::Resume:
            return time + "resume";
        case Kind::Focus:
            return time + "focus " + e.text;
        case Kind::Quit:
            return time + "quit";
        case Kind::Dump:
            return time + "dump " + e.text;
        case Kind::Screenshot:
            return time + "screenshot " + e.text;
    }
    return time + "quit";
}
