#pragma once
#include <string>

namespace Ostrel {

enum class GameLoggerLevelPlayState { PLAY = 0, WIN = 1, LOSE = 2 };
enum class GameLoggerAdsType { INTERSTITIAL = 0, REWARDED = 1, REWARDED_INTER = 2, OPEN_ADS = 3 };
enum class GameLoggerAdsState { SHOW = 0, COMPLETE = 1, FAIL = 2 };

// The telemetry facade. (Skeleton: the telemetry issue fills it in.)
class OstrelSdk {
public:
    static void Init(int versionCode);
    static void LogPlay(int mode, int level, GameLoggerLevelPlayState state);
    static void LogAds(GameLoggerAdsType adsType, int mode, int level, GameLoggerAdsState state,
                       const std::string& where);
};

}  // namespace Ostrel
