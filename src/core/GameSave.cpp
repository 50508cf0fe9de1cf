/*
 * Converts the player's record to and from JSON text. Reading starts from a new record and
 * overwrites the keys it finds, each checked for type, so the first unsuitable value throws and no
 * partial record is returned. Dates are taken as plain strings here; DataManager checks their form
 * when it loads the record.
 */
#include "core/GameSave.h"

#include <limits>
#include <stdexcept>

#include "core/CivilDate.h"

// timeLastOpen copies timeInstall, which is declared first and so already set. With a single clock
// reading the two dates agree even at midnight.
GameSave::GameSave() : timeInstall(FormatDate(Today())), timeLastOpen(timeInstall) {}

platform::Json GameSave::ToJson() const {
    platform::Json j = platform::Json::object();
    j["isNew"] = isNew;
    j["volumeMusic"] = volumeMusic;
    j["volumeSound"] = volumeSound;
    j["isVibrate"] = isVibrate;
    j["curLanguage"] = static_cast<int32_t>(curLanguage);
    j["level"] = level;
    j["coin"] = coin;
    j["timeInstall"] = timeInstall;
    j["timeLastOpen"] = timeLastOpen;
    j["daysPlayed"] = daysPlayed;
    return j;
}

std::string GameSave::ToText() const {
    return platform::ToCompactText(ToJson());
}

namespace {
[[noreturn]] void Bad(const std::string& key, const char* want) {
    throw std::runtime_error("GameSave: the key \"" + key + "\" must be " + want);
}
void ReadBool(const platform::Json& j, const char* key, bool& out) {
    if (auto it = j.find(key); it != j.end()) {
        if (!it->is_boolean()) {
            Bad(key, "true or false");
        }
        out = it->get<bool>();
    }
}
void ReadInt(const platform::Json& j, const char* key, int32_t& out) {
    if (auto it = j.find(key); it != j.end()) {
        // A number written with a fraction, such as 3.0, is refused even though its value is
        // whole.
        if (!it->is_number_integer()) {
            Bad(key, "an integer");
        }
        auto v = it->get<int64_t>();
        // Tested as unsigned because a huge value would wrap in v: 18446744073709551615 becomes -1
        // and would pass the signed range test below.
        if (it->is_number_unsigned() && it->get<uint64_t>() > INT32_MAX) {
            Bad(key, "a 32-bit integer");
        }
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
            Bad(key, "a 32-bit integer");
        }
        out = static_cast<int32_t>(v);
    }
}
void ReadString(const platform::Json& j, const char* key, std::string& out) {
    if (auto it = j.find(key); it != j.end()) {
        if (!it->is_string()) {
            Bad(key, "a string");
        }
        out = it->get<std::string>();
    }
}
}  // namespace

GameSave GameSave::FromText(const std::string& text) {
    platform::Json j = platform::ParseJson(text, "GameSave");
    // Without this check an array would simply have no matching keys and would pass for a new
    // record.
    if (!j.is_object()) {
        throw std::runtime_error("GameSave: the stored text is not a JSON object");
    }
    GameSave s;
    // ReadInt needs an int32_t to write to; starting it at the default language keeps that value
    // when the key is missing.
    int32_t language = static_cast<int32_t>(s.curLanguage);
    ReadBool(j, "isNew", s.isNew);
    ReadInt(j, "volumeMusic", s.volumeMusic);
    ReadInt(j, "volumeSound", s.volumeSound);
    ReadBool(j, "isVibrate", s.isVibrate);
    ReadInt(j, "curLanguage", language);
    s.curLanguage = static_cast<Language>(language);
    ReadInt(j, "level", s.level);
    ReadInt(j, "coin", s.coin);
    ReadString(j, "timeInstall", s.timeInstall);
    ReadString(j, "timeLastOpen", s.timeLastOpen);
    ReadInt(j, "daysPlayed", s.daysPlayed);
    return s;
}
