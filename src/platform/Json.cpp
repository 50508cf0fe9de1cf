#include "platform/Json.h"

#include <stdexcept>

#include "platform/Files.h"

namespace platform {

Json ParseJson(std::string_view text, std::string_view what) {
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
