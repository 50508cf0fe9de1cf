#pragma once
#include <chrono>
#include <optional>
#include <string>

namespace platform {

// Facts about the device and the app, as a phone platform would report them.
class Device {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    struct LocalTime {
        int year, month, day, hour, minute, second;
    };
    enum class Reachability { NotReachable = 0, ViaCarrier = 1, ViaLocalArea = 2 };

    // "1.1.0": the build's version, or the config's "versionName".
    static std::string VersionName();
    // "com.quibble.game" unless the config's "packageName" says otherwise.
    static std::string PackageName();
    // The device language in the platform's published numbering (English 10, Vietnamese 39, ...).
    static int SystemLanguage();
    // IANA name, e.g. "Europe/Paris".
    static std::string TimeZoneName();
    static Reachability InternetReachability();

    // The local clock. Tests set a fixed time; nullopt returns to the real clock.
    static TimePoint Now();
    static LocalTime LocalNow();
    static LocalTime ToLocal(TimePoint t);
    static void SetNowForTest(std::optional<TimePoint> now);
    // Overrides for tests; nullopt clears.
    static void SetSystemLanguageForTest(std::optional<int> language);
    static void SetReachabilityForTest(std::optional<Reachability> reachability);

    // Maps a POSIX locale ("vi_VN.UTF-8") onto the platform numbering.
    static int LanguageFromLocale(const std::string& locale);
};

}  // namespace platform
