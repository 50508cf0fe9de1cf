#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "telemetry/WireJson.h"

namespace com::ostrel::sdk::message {

// A user record as the server sends it.
struct UserInfo {
    std::optional<std::string> id;
    int32_t rank = 0;
    std::optional<std::string> country;
    std::optional<wire::StringMap> properties = wire::StringMap{};

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("rank", rank);
        v("country", country);
        v("properties", properties);
    }

    // Each gives def when the key is missing, the map is absent or the text does not parse.
    int32_t GetIntProperty(const std::string& key, int32_t def) const;
    float GetFloatProperty(const std::string& key, float def) const;
    double GetDoubleProperty(const std::string& key, double def) const;
    // "True" or "False", letter case ignored.
    bool GetBooleanProperty(const std::string& key, bool def) const;
    std::string GetProperty(const std::string& key, const std::string& def) const;

    bool operator==(const UserInfo&) const = default;
};

}  // namespace com::ostrel::sdk::message
