/*
 * Turns the game's start-up, level and ad reports into calls on three receivers: the OstrelLogger
 * instance, the ServerLogger instance and the services given to ConnectServices. The host connects
 * the services before Init, which starts them and then tells the ServerLogger that its session may
 * go out. An absent receiver is left out and the others still get their part.
 */
#include "telemetry/OstrelSdk.h"

#include <cctype>

#include "platform/Log.h"
#include "telemetry/OstrelLogger.h"
#include "telemetry/ServerLogger.h"
#include "telemetry/ServiceLinks.h"

namespace Ostrel {

namespace {
// A function-local static is built on first use, so ConnectServices works even while other globals
// are still being constructed.
std::shared_ptr<IServiceLinks>& Links() {
    static std::shared_ptr<IServiceLinks> links;
    return links;
}

// Without the services connected (a host that never registered them) the start-up says so.
IServiceLinks* Services(const char* report) {
    if (!Links()) {
        platform::Log::Error(std::string(report) + ": no services connected");
    }
    return Links().get();
}

std::string Capitalised(std::string name) {
    if (!name.empty()) {
        // toupper is undefined for negative values, which a plain char can hold, hence the inner
        // cast. Only the first letter changes, so "REWARDED_INTER" stays as it is.
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    }
    return name;
}

// Without the telemetry object there is no one to tell; say so rather than crash.
OstrelLogger* Logger(const char* report) {
    if (!OstrelLogger::Instance) {
        platform::Log::Error(std::string(report) +
                             ": no OstrelLogger in the scene; report dropped");
    }
    return OstrelLogger::Instance;
}
}  // namespace

std::string ToText(GameLoggerLevelPlayState state) {
    switch (state) {
        case GameLoggerLevelPlayState::PLAY:
            return Capitalised("PLAY");
        case GameLoggerLevelPlayState::WIN:
            return Capitalised("WIN");
        case GameLoggerLevelPlayState::LOSE:
            return Capitalised("LOSE");
    }
    // A value outside the enum, such as one cast from 7, becomes its number, "7".
    return std::to_string(static_cast<int>(state));
}

std::string ToText(GameLoggerAdsType type) {
    switch (type) {
        case GameLoggerAdsType::INTERSTITIAL:
            return Capitalised("INTERSTITIAL");
        case GameLoggerAdsType::REWARDED:
            return Capitalised("REWARDED");
        case GameLoggerAdsType::REWARDED_INTER:
            return Capitalised("REWARDED_INTER");
        case GameLoggerAdsType::OPEN_ADS:
            return Capitalised("OPEN_ADS");
    }
    return std::to_string(static_cast<int>(type));
}

std::string ToText(GameLoggerAdsState state) {
    switch (state) {
        case GameLoggerAdsState::SHOW:
            return Capitalised("SHOW");
        case GameLoggerAdsState::COMPLETE:
            return Capitalised("COMPLETE");
        case GameLoggerAdsState::FAIL:
            return Capitalised("FAIL");
    }
    return std::to_string(static_cast<int>(state));
}

void OstrelSdk::Init(int versionCode) {
    // The version is stored first: SdkInitialised may send the session at once, and that message
    // carries appVersion.
    if (ServerLogger::Instance) {
        ServerLogger::Instance->appVersion = versionCode;
    } else {
        platform::Log::Error(
            "OstrelSdk.Init: no ServerLogger in the scene; the version is not sent");
    }
    if (IServiceLinks* services = Services("OstrelSdk.Init")) {
        services->StartServices();
    }
    // After the services: the attribution id is known now.
    if (ServerLogger::Instance) {
        ServerLogger::Instance->SdkInitialised();
    }
}

void OstrelSdk::LogPlay(int mode, int level, GameLoggerLevelPlayState state) {
    if (OstrelLogger* logger = Logger("LogPlay")) {
        logger->Log("log_play", LogParams{"level", level, "mode", mode, "state", ToText(state)});
    }
    platform::Log::Info("Log_play");
}

void OstrelSdk::LogAds(GameLoggerAdsType adsType, int mode, int level, GameLoggerAdsState state,
                       const std::string& where) {
    if (OstrelLogger* logger = Logger("LogAds")) {
        logger->Log("log_ads", LogParams{"level", level, "mode", mode, "type", ToText(adsType),
                                         "state", ToText(state), "where", where});
    }
    using T = GameLoggerAdsType;
    using S = GameLoggerAdsState;
    // Read without Services(), so a host with no services gets no error line for each ad. Only
    // four pairs go further than the loggers: REWARDED with COMPLETE, for example, sends
    // "ad_complete_rewarded" and calls RewardedCompleted, while REWARDED_INTER or a FAIL matches
    // no branch.
    IServiceLinks* services = Links().get();
    if (!services) {
        // Nothing to tell.
    } else if (adsType == T::INTERSTITIAL && state == S::SHOW) {
        services->LogAnalytics("ad_show_interstitial");
        services->InterstitialShown();
    } else if (adsType == T::REWARDED && state == S::SHOW) {
        services->LogAnalytics("ad_show_rewarded");
        services->RewardedShown();
    } else if (adsType == T::REWARDED && state == S::COMPLETE) {
        services->LogAnalytics("ad_complete_rewarded");
        services->RewardedCompleted();
    } else if (adsType == T::OPEN_ADS && state == S::SHOW) {
        services->LogAnalytics("ad_show_open_ads");
    }
    platform::Log::Info("LogAds");
}

void ConnectServices(std::shared_ptr<IServiceLinks> links) {
    // Replaces the earlier services; a null pointer disconnects them. Services() hands out a
    // borrowed pointer, so this must not run from inside a call on the services unless something
    // else still owns them.
    Links() = std::move(links);
}

}  // namespace Ostrel
