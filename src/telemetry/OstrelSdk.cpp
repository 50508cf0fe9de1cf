#include "telemetry/OstrelSdk.h"

namespace Ostrel {

void OstrelSdk::Init(int /*versionCode*/) {}
void OstrelSdk::LogPlay(int /*mode*/, int /*level*/, GameLoggerLevelPlayState /*state*/) {}
void OstrelSdk::LogAds(GameLoggerAdsType, int, int, GameLoggerAdsState, const std::string&) {}

}  // namespace Ostrel
