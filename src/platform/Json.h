#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace platform {

// Records are written in declaration order, so the ordered form is the one we use everywhere.
using Json = nlohmann::ordered_json;

// Parses text, throwing std::runtime_error that names `what` (a file or key) on bad JSON.
Json ParseJson(std::string_view text, std::string_view what);
// Reads and parses a whole file; the error names the file.
Json ReadJsonFile(const std::string& path);
// Compact text, no white space between tokens.
std::string ToCompactText(const Json& value);

}  // namespace platform
