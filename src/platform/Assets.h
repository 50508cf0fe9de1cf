#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>

#include "platform/Fields.h"

namespace platform {

// Loaded assets, shared by reference text ("sprites/cover.png", "emoji:🍎", "sounds/x.wav").
// An asset type A provides: static std::shared_ptr<A> LoadAsset(const std::string& ref),
// which throws std::runtime_error naming the file (and the package that provides it).
// Safe to call from the background loader.
class AssetCache {
public:
    template <class A>
    static std::shared_ptr<A> Load(const std::string& ref) {
        std::lock_guard lock(Mutex());
        auto key = std::make_pair(std::type_index(typeid(A)), ref);
        auto& cache = Cache();
        if (auto it = cache.find(key); it != cache.end()) {
            return std::static_pointer_cast<A>(it->second);
        }
        std::shared_ptr<A> asset = A::LoadAsset(ref);
        cache[key] = asset;
        return asset;
    }
    static void Clear();
    // Full path of a content file, under the assets folder.
    static std::string PathOf(const std::string& ref);

private:
    static std::mutex& Mutex();
    static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>>& Cache();
};

template <class A>
struct AssetRef {
    std::string path;
    std::shared_ptr<A> asset;
    A* get() const { return asset.get(); }
    A* operator->() const { return asset.get(); }
    explicit operator bool() const { return asset != nullptr; }
};

template <class A>
struct FieldCodec<AssetRef<A>> {
    static void Read(const Json& j, AssetRef<A>& v, LoadContext& ctx) {
        if (j.is_null()) {
            v = {};
            return;
        }
        if (!j.is_string()) {
            ctx.Fail("expected an asset reference text");
        }
        v.path = j.get<std::string>();
        try {
            v.asset = AssetCache::Load<A>(v.path);
        } catch (const std::exception& e) {
            ctx.Fail(e.what());
        }
    }
    static Json Write(const AssetRef<A>& v) { return v.path.empty() ? Json() : Json(v.path); }
};

// A text file handed over as one string ("text/texts.csv").
struct TextAsset {
    std::string text;
    static std::shared_ptr<TextAsset> LoadAsset(const std::string& ref);
};

}  // namespace platform
