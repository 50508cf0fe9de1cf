#include "platform/Assets.h"

#include "platform/Config.h"
#include "platform/Files.h"

namespace platform {

std::mutex& AssetCache::Mutex() {
    static std::mutex m;
    return m;
}

std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>>& AssetCache::Cache() {
    static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> c;
    return c;
}

void AssetCache::Clear() {
    std::lock_guard lock(Mutex());
    Cache().clear();
}

std::string AssetCache::PathOf(const std::string& ref) {
    if (!ref.empty() && ref.front() == '/') {
        return ref;
    }
    return Config::AssetsDir() + "/" + ref;
}

std::shared_ptr<TextAsset> TextAsset::LoadAsset(const std::string& ref) {
    auto asset = std::make_shared<TextAsset>();
    asset->text = ReadTextFile(AssetCache::PathOf(ref));
    return asset;
}

}  // namespace platform
