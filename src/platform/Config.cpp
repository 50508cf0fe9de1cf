/*
 * Holds the settings as one JSON tree in a process-wide state and reads them by dotted key. Load
 * picks and parses a file and hands it to Set, which replaces the tree and then writes the
 * environment's overrides into it, so the getters need not look at the environment. The typed
 * getters find their value through Find, return the fallback for a missing or null one and throw
 * through TypeError for a wrong type. The data and assets folders sit beside the tree and are
 * worked out at first use.
 */
#include "platform/Config.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/Files.h"

namespace platform {
namespace {
struct ConfigState {
    Json root = Json::object();
    std::string source = "<none>";
    std::string dataDir;
    std::string assetsDir;
};
ConfigState& State() {
    static ConfigState s;
    return s;
}

// Walks one object per dotted part and returns null as soon as a part is missing or its parent is
// not an object. The pointer leads into the live tree, so it holds only until the next Set.
const Json* Find(std::string_view key) {
    const Json* node = &State().root;
    size_t start = 0;
    while (start <= key.size()) {
        size_t dot = key.find('.', start);
        std::string part(key.substr(start, dot == std::string_view::npos ? key.npos : dot - start));
        if (!node->is_object()) {
            return nullptr;
        }
        auto it = node->find(part);
        if (it == node->end()) {
            return nullptr;
        }
        node = &*it;
        if (dot == std::string_view::npos) {
            break;
        }
        start = dot + 1;
    }
    return node;
}

void SetPath(Json& root, std::string_view key, Json value) {
    Json* node = &root;
    size_t start = 0;
    while (true) {
        size_t dot = key.find('.', start);
        std::string part(key.substr(start, dot == std::string_view::npos ? key.npos : dot - start));
        if (dot == std::string_view::npos) {
            (*node)[part] = std::move(value);
            return;
        }
        // Indexing adds a missing part as null, and any non-object in the way is replaced: setting
        // telemetry.acks over {"telemetry": 5} gives {"telemetry": {"acks": true}}.
        if (!(*node)[part].is_object()) {
            (*node)[part] = Json::object();
        }
        node = &(*node)[part];
        start = dot + 1;
    }
}

[[noreturn]] void TypeError(std::string_view key, const std::string& want) {
    throw std::runtime_error(State().source + ": key '" + std::string(key) + "' must be " + want);
}

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string DefaultAssetsDir() {
    if (auto env = Env("QUIBBLE_ASSETS"); !env.empty()) {
        return env;
    }
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Climbs from the program's own folder, so /opt/q/build/game tries /opt/q/build/assets,
        // then /opt/q/assets. The root folder itself is not tried.
        for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path();
             dir = dir.parent_path()) {
            if (std::filesystem::exists(dir / "assets" / "scenes", ec)) {
                return (dir / "assets").string();
            }
        }
    }
    return std::string(QUIBBLE_SOURCE_DIR) + "/assets";
}

std::string DefaultDataDir() {
    if (auto xdg = Env("XDG_DATA_HOME"); !xdg.empty()) {
        return xdg + "/quibble";
    }
    if (auto home = Env("HOME"); !home.empty()) {
        return home + "/.local/share/quibble";
    }
    return "./quibble-data";
}
}  // namespace

void Config::Load(const std::string& path) {
    std::string file = path;
    if (file.empty()) {
        std::string base = Env("XDG_CONFIG_HOME");
        if (base.empty() && !Env("HOME").empty()) {
            base = Env("HOME") + "/.config";
        }
        file = base + "/quibble/config.json";
        // An empty base would make the path /quibble/config.json at the disk's root, so it is
        // turned down even if that file exists.
        if (base.empty() || !FileExists(file)) {
            file = std::string(QUIBBLE_SOURCE_DIR) + "/config/dev.json";
        }
    }
    Json root = ReadJsonFile(file);
    // Throwing here, before Set, leaves the earlier settings in place.
    if (!root.is_object()) {
        throw std::runtime_error(file + ": the config must be a JSON object");
    }
    Set(std::move(root), file);
}

void Config::Set(Json root, std::string source) {
    State().root = std::move(root);
    State().source = std::move(source);
    // Earlier overrides went away with the tree just replaced, so they must be written again each
    // time.
    ApplyEnvironment();
}

void Config::ApplyEnvironment() {
    Json& root = State().root;
    if (auto v = Env("QUIBBLE_TELEMETRY_URL"); !v.empty()) {
        SetPath(root, "telemetry.serverAddress", v);
    }
    // Only "1" has an effect: "0" leaves the file's value as it is and cannot turn it off.
    if (Env("QUIBBLE_TELEMETRY_ACKS") == "1") {
        SetPath(root, "telemetry.acks", true);
    }
    if (auto v = Env("QUIBBLE_PREF_KEY"); !v.empty()) {
        SetPath(root, "telemetry.prefKey", v);
    }
    if (auto v = Env("QUIBBLE_REMOTE_CONFIG"); !v.empty()) {
        SetPath(root, "remoteConfig.source", v);
    }
    if (Env("QUIBBLE_ADS_AUTOCLOSE") == "1") {
        SetPath(root, "ads.autoClose", true);
    }
}

const Json& Config::Root() {
    return State().root;
}
const std::string& Config::Source() {
    return State().source;
}
// True for a key set to null as well, although the typed getters then return their fallback.
bool Config::Has(std::string_view key) {
    return Find(key) != nullptr;
}

Json Config::Get(std::string_view key) {
    const Json* v = Find(key);
    return v ? *v : Json();
}

std::string Config::GetString(std::string_view key, const std::string& fallback) {
    const Json* v = Find(key);
    if (!v || v->is_null()) {
        return fallback;
    }
    if (!v->is_string()) {
        TypeError(key, "a string");
    }
    return v->get<std::string>();
}

int64_t Config::GetInt(std::string_view key, int64_t fallback) {
    const Json* v = Find(key);
    if (!v || v->is_null()) {
        return fallback;
    }
    if (!v->is_number_integer()) {
        TypeError(key, "an integer");
    }
    // Converting a larger unsigned value would wrap: 2^63 would come out as a negative number.
    if (v->is_number_unsigned() && v->get<uint64_t>() > uint64_t{INT64_MAX}) {
        TypeError(key, "an integer of at most 64 bits");
    }
    return v->get<int64_t>();
}

int32_t Config::GetInt32(std::string_view key, int32_t fallback) {
    const int64_t v = GetInt(key, fallback);
    if (v < INT32_MIN || v > INT32_MAX) {
        TypeError(key, "a 32-bit integer (is " + std::to_string(v) + ")");
    }
    return static_cast<int32_t>(v);
}

double Config::GetDouble(std::string_view key, double fallback) {
    const Json* v = Find(key);
    if (!v || v->is_null()) {
        return fallback;
    }
    if (!v->is_number()) {
        TypeError(key, "a number");
    }
    return v->get<double>();
}

bool Config::GetBool(std::string_view key, bool fallback) {
    const Json* v = Find(key);
    if (!v || v->is_null()) {
        return fallback;
    }
    if (!v->is_boolean()) {
        TypeError(key, "true or false");
    }
    return v->get<bool>();
}

const std::string& Config::DataDir() {
    auto& s = State();
    // The default is kept after the first call, so later changes to the environment go unseen;
    // setting an empty folder makes the next call work it out again.
    if (s.dataDir.empty()) {
        s.dataDir = DefaultDataDir();
    }
    return s.dataDir;
}

void Config::SetDataDir(const std::string& dir) {
    State().dataDir = dir;
}

const std::string& Config::AssetsDir() {
    auto& s = State();
    if (s.assetsDir.empty()) {
        s.assetsDir = DefaultAssetsDir();
    }
    return s.assetsDir;
}

void Config::SetAssetsDir(const std::string& dir) {
    State().assetsDir = dir;
}

std::string Config::InDataDir(const std::string& path) {
    // An empty path stays empty rather than becoming the data folder.
    if (path.empty() || path.front() == '/') {
        return path;
    }
    return DataDir() + "/" + path;
}

}  // namespace platform
