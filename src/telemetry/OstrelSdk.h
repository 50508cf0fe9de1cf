#pragma once
#include <string>

namespace Ostrel {

enum class GameLoggerLevelPlayState { PLAY = 0, WIN = 1, LOSE = 2 };
enum class GameLoggerAdsType { INTERSTITIAL = 0, REWARDED = 1, REWARDED_INTER = 2, OPEN_ADS = 3 };
enum class GameLoggerAdsState { SHOW = 0, COMPLETE = 1, FAIL = 2 };

// The enumerator's name with its first letter upper-cased, as the reports send it.
std::string ToText(GameLoggerLevelPlayState state);
std::string ToText(GameLoggerAdsType type);
std::string ToText(GameLoggerAdsState state);

// The telemetry facade: level and ad reports become "log_play" and "log_ads" for every logger.
class OstrelSdk {
public:
    static void Init(int versionCode);
    static void LogPlay(int mode, int level, GameLoggerLevelPlayState state);
    static void LogAds(GameLoggerAdsType adsType, int mode, int level, GameLoggerAdsState state,
                       const std::string& where);
};

}  // namespace Ostrel
