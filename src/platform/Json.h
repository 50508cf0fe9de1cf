#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace platform {

// Records are written in declaration order, so the ordered form is the one we use everywhere.
using Json = nlohmann::ordered_json;

// Room for the scene loader's own limit of 256 nested objects (two JSON levels each), which
// says which object is too deep; real files nest far less (a level is about 15 deep).
constexpr int kMaxFileJsonDepth = 1024;
// True when the nesting of a JSON text (strings skipped) stays within the limit.
bool JsonDepthWithin(std::string_view text, int limit);

// Parses text, throwing std::runtime_error that names `what` (a file or key) on bad JSON, also
// on JSON nested deeper than kMaxFileJsonDepth.
Json ParseJson(std::string_view text, std::string_view what);
// Reads and parses a whole file; the error names the file.
Json ReadJsonFile(const std::string& path);
// Compact text, no white space between tokens.
std::string ToCompactText(const Json& value);

}  // namespace platform
