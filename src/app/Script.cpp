#include "app/Script.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <stdexcept>

#include "platform/Files.h"
#include "platform/LogThrottle.h"

namespace {
using Kind = ScriptEvent::Kind;
constexpr size_t kQuotedLineBytes = 200;
const std::map<std::string, Kind> kCommands = {
    {"press", Kind::Press},          {"move", Kind::Move},   {"release", Kind::Release},
    {"click", Kind::Click},          {"pause", Kind::Pause}, {"resume", Kind::Resume},
    {"focus", Kind::Focus},          {"quit", Kind::Quit},   {"dump", Kind::Dump},
    {"screenshot", Kind::Screenshot}};

bool ReadFloat(std::istringstream& in, float& out) {
    std::string word;
    if (!(in >> word)) {
        return false;
    }
    try {
        size_t used = 0;
        out = std::stof(word, &used);
        return used == word.size() && std::isfinite(out);
    } catch (const std::exception&) {
        return false;
    }
}
}  // namespace

std::vector<ScriptEvent> ParseScript(const std::string& text, const std::string& name) {
    std::vector<ScriptEvent> events;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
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
        ScriptEvent e;
        e.line = number;
        if (!ReadFloat(in, e.time) || e.time < 0) {
            fail("expected a time in game seconds");
        }
        std::string command;
        if (!(in >> command) || !kCommands.count(command)) {
            fail(
                "unknown command (press, move, release, click, pause, resume, focus, quit, "
                "dump, screenshot)");
        }
        e.kind = kCommands.at(command);
        switch (e.kind) {
            case Kind::Press:
            case Kind::Move:
                if (!ReadFloat(in, e.x) || !ReadFloat(in, e.y)) {
                    fail(command + " needs X Y in world units");
                }
                break;
            case Kind::Click:
            case Kind::Dump:
            case Kind::Screenshot:
                if (!(in >> e.text)) {
                    fail(command + " needs an argument");
                }
                break;
            case Kind::Focus:
                if (!(in >> e.text) || (e.text != "true" && e.text != "false")) {
                    fail("focus needs true or false");
                }
                break;
            default:
                break;
        }
        std::string extra;
        if (in >> extra) {
            fail("unexpected text after the command");
        }
        events.push_back(e);
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
    return events;
}

std::vector<ScriptEvent> LoadScript(const std::string& path) {
    std::string text;
    try {
        text = platform::ReadTextFile(path);
    } catch (const std::exception& e) {
        throw std::invalid_argument(e.what());
    }
    return ParseScript(text, path);
}
