#include "platform/Json.h"

#include <stdexcept>

#include "platform/Files.h"

namespace platform {

bool JsonDepthWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) {
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

Json ParseJson(std::string_view text, std::string_view what) {
    // The library copies and compares values recursively: a deep enough file would overflow
    // the stack of whichever thread holds it.
    if (!JsonDepthWithin(text, kMaxFileJsonDepth)) {
        throw std::runtime_error(std::string(what) + ": invalid JSON: nested deeper than " +
                                 std::to_string(kMaxFileJsonDepth) + " levels");
    }
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        // Not only parse errors: 1e999 is an out_of_range "number overflow".
        throw std::runtime_error(std::string(what) + ": invalid JSON: " + e.what());
    }
}

Json ReadJsonFile(const std::string& path) {
    return ParseJson(ReadTextFile(path), path);
}

std::string ToCompactText(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace platform
