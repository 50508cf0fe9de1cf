#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Json.h"

namespace platform {

// Deployment settings: one JSON file with environment overrides. Keys are dotted paths
// ("telemetry.serverAddress"). A value of the wrong type is an error that names file and key.
class Config {
public:
    // Loads the file (or, when empty, the default location, then the repo's config/dev.json).
    static void Load(const std::string& path);
    // Replaces the settings (tests); environment overrides are applied on top.
    static void Set(Json root, std::string source = "<test config>");
    static const Json& Root();
    static const std::string& Source();

    static bool Has(std::string_view key);
    static std::string GetString(std::string_view key, const std::string& fallback = "");
    static int64_t GetInt(std::string_view key, int64_t fallback = 0);
    // An integer that must fit 32 bits; a larger one is an error naming the key.
    static int32_t GetInt32(std::string_view key, int32_t fallback = 0);
    static double GetDouble(std::string_view key, double fallback = 0.0);
    static bool GetBool(std::string_view key, bool fallback = false);
    // The value at key, or null.
    static Json Get(std::string_view key);

    // Where prefs.db, journal.db and quibble.log live.
    static const std::string& DataDir();
    static void SetDataDir(const std::string& dir);
    // The content folder (scenes, templates, levels, sprites, sounds, texts).
    static const std::string& AssetsDir();
    static void SetAssetsDir(const std::string& dir);
    // Resolves a relative path against the data directory.
    static std::string InDataDir(const std::string& path);

private:
    static void ApplyEnvironment();
};

}  // namespace platform
