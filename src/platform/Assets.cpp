/*
 * Keeps the table of loaded assets behind AssetCache::Load. One mutex guards the table, and the
 * weak pointers in it let an asset die with its last holder.
 */
#include "platform/Assets.h"

#include "platform/Config.h"
#include "platform/Files.h"

namespace platform {
namespace {

std::mutex& Mutex() {
    static std::mutex m;
    return m;
}

// The key type is a parameter because AssetCache::Key is private and cannot be named out here.
template <class Key>
std::map<Key, std::weak_ptr<void>>& Entries() {
    static std::map<Key, std::weak_ptr<void>> c;
    return c;
}

}  // namespace

std::shared_ptr<void> AssetCache::Find(const Key& key) {
    std::lock_guard lock(Mutex());
    auto& entries = Entries<Key>();
    auto it = entries.find(key);
    if (it == entries.end()) {
        return nullptr;
    }
    auto alive = it->second.lock();
    // The last holder is gone, so the dead entry is dropped and the caller sees a miss.
    if (!alive) {
        entries.erase(it);
    }
    return alive;
}

std::shared_ptr<void> AssetCache::Insert(const Key& key, std::shared_ptr<void> asset) {
    std::lock_guard lock(Mutex());
    // A new key gets an empty slot, which locks to null just like an expired one.
    auto& slot = Entries<Key>()[key];
    // Another thread may have made the same asset meanwhile: keep one.
    if (auto other = slot.lock()) {
        return other;
    }
    slot = asset;
    return asset;
}

void AssetCache::Clear() {
    std::lock_guard lock(Mutex());
    Entries<Key>().clear();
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
