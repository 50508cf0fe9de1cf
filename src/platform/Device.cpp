/*
 * Answers questions about the app and its host by asking sources in a fixed order. Language, clock
 * and reachability look first at an override held in a file-level optional, where an empty one
 * means none is set; after that come the environment, the config or the operating system. The
 * version and package name come from Config, so they follow whatever settings are loaded at the
 * time of the call. LocalNow goes through Now, so a fixed test time reaches the local date too.
 */
#include "platform/Device.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/Config.h"

namespace platform {
namespace {
std::optional<Device::TimePoint> g_now;
std::optional<int> g_language;
std::optional<Device::Reachability> g_reach;

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}
}  // namespace

std::string Device::VersionName() {
    return Config::GetString("versionName", QUIBBLE_VERSION);
}

std::string Device::PackageName() {
    return Config::GetString("packageName", "com.quibble.game");
}

// Cuts the locale at the first separator and looks up what is left: "vi_VN.UTF-8" becomes "vi" and
// gives 39. The match is case-sensitive, and a language outside the table gives 42.
int Device::LanguageFromLocale(const std::string& locale) {
    // The platform's published system-language numbers.
    static const std::map<std::string, int> kNumbers = {
        {"af", 0},  {"ar", 1},  {"eu", 2},  {"be", 3},  {"bg", 4},  {"ca", 5},  {"zh", 6},
        {"cs", 7},  {"da", 8},  {"nl", 9},  {"en", 10}, {"et", 11}, {"fo", 12}, {"fi", 13},
        {"fr", 14}, {"de", 15}, {"el", 16}, {"he", 17}, {"hu", 18}, {"is", 19}, {"id", 20},
        {"it", 21}, {"ja", 22}, {"ko", 23}, {"lv", 24}, {"lt", 25}, {"nb", 26}, {"no", 26},
        {"pl", 27}, {"pt", 28}, {"ro", 29}, {"ru", 30}, {"sh", 31}, {"sk", 32}, {"sl", 33},
        {"es", 34}, {"sv", 35}, {"th", 36}, {"tr", 37}, {"uk", 38}, {"vi", 39}};
    constexpr int kUnknown = 42;
    // These locales name no language and count as English. Without this test "C.UTF-8" would be
    // cut to "C", miss the table and give 42.
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) {
        return 10;
    }
    std::string lang = locale.substr(0, locale.find_first_of("_.@-"));
    if (lang == "zh") {
        // Chinese has separate numbers by region: "zh_TW.UTF-8" has "TW" at position 3 and gives
        // 41, "zh_CN" gives 40 and a bare "zh" gives 6.
        std::string region = locale.size() > 3 ? locale.substr(3, 2) : "";
        if (region == "CN" || region == "SG") {
            return 40;
        }
        if (region == "TW" || region == "HK" || region == "MO") {
            return 41;
        }
        return 6;
    }
    auto it = kNumbers.find(lang);
    return it == kNumbers.end() ? kUnknown : it->second;
}

int Device::SystemLanguage() {
    if (g_language) {
        return *g_language;
    }
    // The last three are in POSIX order of precedence. The first variable that isn't empty
    // decides, even if its language turns out to be unknown.
    for (const char* var : {"QUIBBLE_SYSTEM_LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string v = Env(var);
        if (v.empty()) {
            continue;
        }
        if (std::string(var) == "QUIBBLE_SYSTEM_LANGUAGE") {
            char* end = nullptr;
            long n = std::strtol(v.c_str(), &end, 10);
            // Accepts the number only if the whole text was consumed. "39" is returned directly,
            // while "vi" falls through to the locale lookup and gives 39 that way.
            if (end && *end == '\0') {
                return static_cast<int>(n);
            }
        }
        return LanguageFromLocale(v);
    }
    return 10;
}

std::string Device::TimeZoneName() {
    if (auto tz = Env("TZ"); !tz.empty()) {
        // POSIX allows a leading colon in TZ, so ":Europe/Paris" becomes "Europe/Paris".
        return tz.front() == ':' ? tz.substr(1) : tz;
    }
    std::ifstream in("/etc/timezone");
    std::string name;
    if (in && std::getline(in, name) && !name.empty()) {
        return name;
    }
    std::error_code ec;
    auto target = std::filesystem::read_symlink("/etc/localtime", ec).string();
    if (auto pos = target.find("zoneinfo/"); !ec && pos != std::string::npos) {
        // Skips the 9 characters of "zoneinfo/": a link to /usr/share/zoneinfo/Europe/Paris gives
        // "Europe/Paris".
        return target.substr(pos + 9);
    }
    return "UTC";
}

Device::Reachability Device::InternetReachability() {
    if (g_reach) {
        return *g_reach;
    }
    // The config can force either answer without looking at the interfaces. A key that is present
    // but null counts as reachable, through the fallback.
    if (Config::Has("device.reachable")) {
        return Config::GetBool("device.reachable", true) ? Reachability::ViaLocalArea
                                                         : Reachability::NotReachable;
    }
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return Reachability::NotReachable;
    }
    bool up = false;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        // The address can be null for an interface that has none. One non-loopback interface that
        // is up is enough; nothing is sent, so this doesn't prove that a server can be reached.
        if (a->ifa_addr && (a->ifa_flags & IFF_UP) && !(a->ifa_flags & IFF_LOOPBACK)) {
            up = true;
            break;
        }
    }
    freeifaddrs(list);
    return up ? Reachability::ViaLocalArea : Reachability::NotReachable;
}

Device::TimePoint Device::Now() {
    return g_now ? *g_now : std::chrono::system_clock::now();
}

Device::LocalTime Device::ToLocal(TimePoint t) {
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    // The C library counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

Device::LocalTime Device::LocalNow() {
    return ToLocal(Now());
}

void Device::SetNowForTest(std::optional<TimePoint> now) {
    g_now = now;
}
void Device::SetSystemLanguageForTest(std::optional<int> language) {
    g_language = language;
}
void Device::SetReachabilityForTest(std::optional<Reachability> r) {
    g_reach = r;
}

}  // namespace platform
