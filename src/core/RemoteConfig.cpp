/*
 * Fills a settings record with its starting addresses, each read from the deployment settings with
 * a literal to fall back on. Init swaps the shared pointer instead of editing the record, so
 * whoever kept the old pointer still sees the old values.
 */
#include "core/RemoteConfig.h"

#include "platform/Config.h"
#include "platform/Device.h"

std::string RemoteConfig::ASSET_BUNDLE_URL_DEF() {
    return platform::Config::GetString("remoteDefaults.assetBundleUrl",
                                       "https://assets.quibble.game/bundles/");
}

RemoteConfig::RemoteConfig()
    : serverUrl(platform::Config::GetString("remoteDefaults.serverUrl",
                                            "http://127.0.0.1:3000/socket.io/")),
      storeUrl(
          platform::Config::GetString("remoteDefaults.storeUrlPrefix", "https://play.google.com") +
          "/store/apps/details?id=" + platform::Device::PackageName()),
      assetbundleUrl(ASSET_BUNDLE_URL_DEF()) {}

void RemoteConfig::Init() {
    CONFIG = std::make_shared<RemoteConfig>();
}
