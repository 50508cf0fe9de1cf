#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <typeindex>

#include "platform/Fields.h"

namespace platform {

// How game code uses an asset: only drawn, or with its pixels read and written (the brush),
// which gets a copy of its own that keeps its pixels in memory.
enum class AssetUse { Draw, Pixels };

// Loaded assets, shared by reference text ("sprites/cover.png", "emoji:🍎", "sounds/x.wav")
// while anything holds them, and freed with their last holder.
// An asset type A provides: static std::shared_ptr<A> LoadAsset(const std::string& ref) (or
// LoadAsset(ref, AssetUse)), which throws std::runtime_error naming the file (and the package
// that provides it), and may provide static void CheckRef(ref), the cheap checks of a
// reference that parsing runs. Safe to call from the background loader.
class AssetCache {
public:
    template <class A>
    static std::shared_ptr<A> Load(const std::string& ref, AssetUse use = AssetUse::Draw) {
        const Key key{std::type_index(typeid(A)), ref, use};
        if (auto hit = Find(key)) {
            return std::static_pointer_cast<A>(hit);
        }
        // Made outside the lock: the main thread never waits for the background load's art.
        std::shared_ptr<A> asset;
        if constexpr (requires { A::LoadAsset(ref, use); }) {
            asset = A::LoadAsset(ref, use);
        } else {
            asset = A::LoadAsset(ref);
        }
        return std::static_pointer_cast<A>(Insert(key, asset));
    }
    // Throws like Load for a reference that cannot load, without making the asset.
    template <class A>
    static void Check(const std::string& ref) {
        if constexpr (requires { A::CheckRef(ref); }) {
            A::CheckRef(ref);
        }
    }
    // Whether the asset is loaded now (held by something), without loading it.
    template <class A>
    static bool IsLoaded(const std::string& ref, AssetUse use = AssetUse::Draw) {
        return Find({std::type_index(typeid(A)), ref, use}) != nullptr;
    }
    static void Clear();
    // Full path of a content file, under the assets folder.
    static std::string PathOf(const std::string& ref);

private:
    using Key = std::tuple<std::type_index, std::string, AssetUse>;
    static std::shared_ptr<void> Find(const Key& key);
    static std::shared_ptr<void> Insert(const Key& key, std::shared_ptr<void> asset);
};

// An asset named by a content file, loaded when its object is instantiated.
template <class A>
struct AssetRef {
    std::string path;
    std::shared_ptr<A> asset;
    A* get() const { return asset.get(); }
    A* operator->() const { return asset.get(); }
    explicit operator bool() const { return asset != nullptr; }
};

// An asset whose pixels game code reads and writes.
template <class A>
struct PixelAssetRef : AssetRef<A> {};

template <class R, class A, AssetUse Use>
struct AssetRefCodec {
    static void Read(const Json& j, R& v, LoadContext& ctx) {
        v = {};
        if (j.is_null()) {
            return;
        }
        if (!j.is_string()) {
            ctx.Fail("expected an asset reference text");
        }
        v.path = j.get<std::string>();
        try {
            AssetCache::Check<A>(v.path);
        } catch (const std::exception& e) {
            ctx.Fail(e.what());
        }
    }
    static void Resolve(R& v, ResolveContext& r) {
        if (r.checkOnly || v.asset || v.path.empty()) {
            return;
        }
        try {
            v.asset = AssetCache::Load<A>(v.path, Use);
        } catch (const std::exception& e) {
            r.where.Fail(e.what());
        }
    }
    static void Assets(const R& v, AssetLoads& out) {
        if (!v.path.empty()) {
            out.push_back([path = v.path] { return AssetCache::Load<A>(path, Use); });
        }
    }
    static Json Write(const R& v) { return v.path.empty() ? Json() : Json(v.path); }
};

template <class A>
struct FieldCodec<AssetRef<A>> : AssetRefCodec<AssetRef<A>, A, AssetUse::Draw> {};
template <class A>
struct FieldCodec<PixelAssetRef<A>> : AssetRefCodec<PixelAssetRef<A>, A, AssetUse::Pixels> {};

// A text file handed over as one string ("text/texts.csv").
struct TextAsset {
    std::string text;
    static std::shared_ptr<TextAsset> LoadAsset(const std::string& ref);
};

}  // namespace platform
