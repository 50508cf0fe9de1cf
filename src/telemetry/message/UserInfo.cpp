/*
 * Reads typed values out of a user record's string map. Find looks up the key and yields a pointer
 * to the stored text, or null. The numeric getters hand that text to ParseWhole, while the boolean
 * getter compares a trimmed, lowercased copy. The plain string getter returns the text untouched,
 * outer spaces included.
 */
#include "telemetry/message/UserInfo.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/CharConv.h"

namespace com::ostrel::sdk::message {

namespace {
// The result points into the map itself, so it holds only while that entry stays in place.
const std::string* Find(const std::optional<wire::StringMap>& m, const std::string& key) {
    if (!m) {
        return nullptr;
    }
    auto it = m->find(key);
    return it == m->end() ? nullptr : &it->second;
}

// The view shares s's buffer and must not outlive it. For " 7 " both b and e are 1, giving length
// 1.
std::string_view Trimmed(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) {
        return {};
    }
    auto e = s.find_last_not_of(" \t\r\n");
    return std::string_view(s).substr(b, e - b + 1);
}

// Succeeds only if the number uses up the whole trimmed text: "42" passes, "42px" stops at the p
// and fails. out is written only on success.
template <class N>
bool ParseWhole(const std::string& text, N& out) {
    std::string_view t = Trimmed(text);
    if (!t.empty() && t.front() == '+') {
        t.remove_prefix(1);
    }
    if (t.empty()) {
        return false;
    }
    N value{};
    auto r = platform::FromChars(t.data(), t.data() + t.size(), value);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size()) {
        return false;
    }
    out = value;
    return true;
}
}  // namespace

int32_t UserInfo::GetIntProperty(const std::string& key, int32_t def) const {
    const std::string* s = Find(properties, key);
    int32_t v = def;
    return s && ParseWhole(*s, v) ? v : def;
}

float UserInfo::GetFloatProperty(const std::string& key, float def) const {
    const std::string* s = Find(properties, key);
    float v = def;
    return s && ParseWhole(*s, v) ? v : def;
}

double UserInfo::GetDoubleProperty(const std::string& key, double def) const {
    const std::string* s = Find(properties, key);
    double v = def;
    return s && ParseWhole(*s, v) ? v : def;
}

bool UserInfo::GetBooleanProperty(const std::string& key, bool def) const {
    const std::string* s = Find(properties, key);
    if (!s) {
        return def;
    }
    std::string t(Trimmed(*s));
    // The lambda takes unsigned char because std::tolower is undefined for negative char values
    // other than EOF.
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
    if (t == "true")
        return true;
    if (t == "false")
        return false;
    return def;
}

std::string UserInfo::GetProperty(const std::string& key, const std::string& def) const {
    const std::string* s = Find(properties, key);
    return s ? *s : def;
}

}  // namespace com::ostrel::sdk::message
