/*
 * Turns the command line into an Options in one pass from left to right, and holds the usage text.
 * Flags that take a value pull the next argument through a lambda that also moves the loop index
 * on; numbers then go through ParseFloat or ParseInt, which refuse text they cannot consume whole.
 * A limit on one value is checked as it is read, while rules between flags wait until the loop is
 * done, so the order of the flags does not matter.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string_view>

#include "platform/CharConv.h"

namespace {
// The end pointer must reach the end of the text, so 0.5s is refused rather than read as 0.5. The
// finite test matters to the callers: a NaN would slip through their range checks, since every
// comparison with it is false.
float ParseFloat(std::string_view flag, std::string_view text) {
    float v = 0;
    auto [ptr, ec] = platform::FromChars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(v)) {
        throw std::invalid_argument(std::string(flag) + ": not a number: " + std::string(text));
    }
    return v;
}
// A minus sign is accepted, so callers check the range themselves. Empty text, a leading plus or
// space, trailing characters and values too large for an int all throw.
int ParseInt(std::string_view flag, std::string_view text) {
    int v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || ptr != text.data() + text.size()) {
        throw std::invalid_argument(std::string(flag) +
                                    ": not a whole number: " + std::string(text));
    }
    return v;
}
}  // namespace

// Nothing ties this text to the parser: a new flag needs a line here and a branch in ParseOptions.
std::string UsageText() {
    return "usage: quibble [options]\n"
           "  --headless          run without a window or audio device, at a fixed step\n"
           "  --dt SECONDS        the fixed step of headless frames (default 1/60)\n"
           "  --realtime          pace headless frames at real time\n"
           "  --fullscreen        open the window full-screen (F11 toggles)\n"
           "  --script FILE       play timed events: '<game seconds> <command> [args]' per line\n"
           "  --seconds S         quit normally after S game seconds\n"
           "  --dump FILE         write the loaded scene's object tree as JSON at exit\n"
           "  --screenshot FILE   write a PNG of the last frame at exit (window mode)\n"
           "  --replay N[-M]      play the stored solution of level N (levels/level_NN.json,\n"
           "                      1 to the catalogue's size); N-M goes on from level N through\n"
           "                      the end-of-level popup's next button, in the play order,\n"
           "                      until level M is won (the screen shows the place in it)\n"
           "  --wrong             with --replay: play the stored wrong moves instead\n"
           "  --level FILE        the level maker: show the level template in FILE, build it\n"
           "                      again when the file changes; F1 hides the pointer overlay\n"
           "  --record FILE       write what the player does as a replay script (with --level\n"
           "                      its times count from the level's first frame)\n"
           "  --data-dir DIR      where prefs.db, journal.db and quibble.log live\n"
           "  --config FILE       deployment settings (default "
           "$XDG_CONFIG_HOME/quibble/config.json)\n"
           "  --help, --version\n";
}

Options ParseOptions(int argc, const char* const* argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the next argument whatever it looks like, so --dump --wrong names a file called
        // --wrong. Call it once per flag, as each call consumes an argument.
        auto value = [&]() -> std::string_view {
            if (i + 1 >= argc) {
                throw std::invalid_argument(std::string(arg) + ": needs a value");
            }
            return argv[++i];
        };
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--realtime") {
            o.realtime = true;
        } else if (arg == "--fullscreen") {
            o.fullscreen = true;
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad option later on the line still throws.
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--wrong") {
            o.wrong = true;
        } else if (arg == "--dt") {
            o.dt = ParseFloat(arg, value());
            if (o.dt <= 0 || o.dt > 1) {
                throw std::invalid_argument("--dt: must be above 0 and at most 1 second");
            }
        } else if (arg == "--seconds") {
            o.seconds = ParseFloat(arg, value());
            // Zero is allowed and differs from leaving the flag out, which keeps the optional
            // empty.
            if (*o.seconds < 0) {
                throw std::invalid_argument("--seconds: must not be negative");
            }
        } else if (arg == "--replay") {
            // The range check waits for the catalogue, which the boot loads.
            const std::string_view range = value();
            // The search starts at the second character so that a leading minus stays with the
            // number: 5-8 splits into 5 and 8, while -3 stays whole and parses as -3. In 5- the
            // second part is empty, and ParseInt throws.
            const auto dash = range.find('-', 1);
            // Without a dash the count is npos, and substr returns the whole text.
            o.replay = ParseInt(arg, range.substr(0, dash));
            o.replayLast =
                dash == std::string_view::npos ? *o.replay : ParseInt(arg, range.substr(dash + 1));
        } else if (arg == "--level") {
            o.level = value();
        } else if (arg == "--record") {
            o.record = value();
        } else if (arg == "--script") {
            o.script = value();
        } else if (arg == "--dump") {
            o.dump = value();
        } else if (arg == "--screenshot") {
            o.screenshot = value();
        } else if (arg == "--data-dir") {
            o.dataDir = value();
        } else if (arg == "--config") {
            o.config = value();
        } else {
            throw std::invalid_argument("unknown option: " + std::string(arg));
        }
    }
    if (!o.level.empty() && o.replay) {
        throw std::invalid_argument(
            "--level: shows one level file; --replay plays the catalogue's");
    }
    // Tests whether --replay was given, not its number, so --replay 0 passes here and is left to
    // the catalogue check.
    if (o.wrong && !o.replay) {
        throw std::invalid_argument("--wrong: goes with --replay N");
    }
    // Reading replay is sound here because the check above has thrown if it is empty. 4 and 4-4
    // both pass; 4-6 is refused.
    if (o.wrong && o.replayLast != *o.replay) {
        throw std::invalid_argument("--wrong: plays one level (--replay N)");
    }
    return o;
}
