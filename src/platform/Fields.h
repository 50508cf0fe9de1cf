#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Json.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace platform {

class GameObject;
class Component;

// Thrown for bad content; the message already names the file, object and field.
struct ContentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Where a value being read sits, for error messages, and the file's id table.
struct LoadContext {
    std::string file;
    std::string object;
    std::string component;
    std::string field;
    // Maps "@id" names of this file to their local index; -1 if unknown.
    std::function<int(const std::string&)> localIndex;
    [[noreturn]] void Fail(const std::string& message) const;
};

// Maps local indices to the objects of one instantiated copy (or of the prototype, to check).
struct ResolveContext {
    const std::vector<Object*>* locals = nullptr;
    bool checkOnly = false;
    LoadContext where;
};

// Loads of the assets that fields name; each returns the asset, which it keeps alive.
using AssetLoads = std::vector<std::function<std::shared_ptr<const void>()>>;

// Authored fields of a component or record type, declared once next to the type.
struct FieldDesc {
    std::string name;
    std::function<void(void*, const Json&, LoadContext&)> read;
    std::function<void(void*, ResolveContext&)> resolve;   // empty when it holds no reference
    std::function<void(const void*, AssetLoads&)> assets;  // empty when it names no asset
    std::function<Json(const void*)> write;
};

template <class T>
class FieldTable;

template <class T>
concept Described = requires(FieldTable<T>& t) {
    T::Describe(t);
};

// How one field type reads from JSON, resolves references and writes for dumps.
template <class T, class Enable = void>
struct FieldCodec;

template <class T>
class FieldTable {
public:
    explicit FieldTable(std::vector<FieldDesc>& out) : out_(out) {}

    template <class M>
    void Field(const char* name, M T::*member) {
        FieldDesc d;
        d.name = name;
        d.read = [member](void* o, const Json& j, LoadContext& ctx) {
            FieldCodec<M>::Read(j, static_cast<T*>(o)->*member, ctx);
        };
        if constexpr (requires(M & m, ResolveContext & r) { FieldCodec<M>::Resolve(m, r); }) {
            d.resolve = [member](void* o, ResolveContext& r) {
                FieldCodec<M>::Resolve(static_cast<T*>(o)->*member, r);
            };
        }
        if constexpr (requires(const M& m, AssetLoads& a) { FieldCodec<M>::Assets(m, a); }) {
            d.assets = [member](const void* o, AssetLoads& a) {
                FieldCodec<M>::Assets(static_cast<const T*>(o)->*member, a);
            };
        }
        d.write = [member](const void* o) {
            return FieldCodec<M>::Write(static_cast<const T*>(o)->*member);
        };
        out_.push_back(std::move(d));
    }

    // Includes the fields of a base type (which declares its own Describe).
    template <class B>
    void Base() {
        static_assert(std::is_base_of_v<B, T>);
        std::vector<FieldDesc> base;
        FieldTable<B> bt(base);
        B::Describe(bt);
        for (auto& d : base) {
            FieldDesc w;
            w.name = d.name;
            w.read = [r = d.read](void* o, const Json& j, LoadContext& ctx) {
                r(static_cast<B*>(static_cast<T*>(o)), j, ctx);
            };
            if (d.resolve) {
                w.resolve = [r = d.resolve](void* o, ResolveContext& ctx) {
                    r(static_cast<B*>(static_cast<T*>(o)), ctx);
                };
            }
            if (d.assets) {
                w.assets = [a = d.assets](const void* o, AssetLoads& out) {
                    a(static_cast<const B*>(static_cast<const T*>(o)), out);
                };
            }
            w.write = [wr = d.write](const void* o) {
                return wr(static_cast<const B*>(static_cast<const T*>(o)));
            };
            out_.push_back(std::move(w));
        }
    }

private:
    std::vector<FieldDesc>& out_;
};

template <class T>
const std::vector<FieldDesc>& FieldsOf() {
    static const std::vector<FieldDesc> fields = [] {
        std::vector<FieldDesc> f;
        FieldTable<T> t(f);
        T::Describe(t);
        return f;
    }();
    return fields;
}

// Reads a JSON object into a described value; unknown keys are errors.
void ReadFields(const std::vector<FieldDesc>& fields, void* target, const Json& j, LoadContext& ctx,
                const std::vector<std::string>& reservedKeys = {});
void ResolveFields(const std::vector<FieldDesc>& fields, void* target, ResolveContext& ctx);
void CollectAssets(const std::vector<FieldDesc>& fields, const void* target, AssetLoads& out);
Json WriteFields(const std::vector<FieldDesc>& fields, const void* target);

// ---- codecs ----
template <>
struct FieldCodec<bool> {
    static void Read(const Json& j, bool& v, LoadContext& ctx);
    static Json Write(bool v) { return v; }
};
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const Json& j, T& v, LoadContext& ctx) {
        if (!j.is_number_integer()) {
            ctx.Fail("expected an integer");
        }
        v = j.get<T>();
    }
    static Json Write(T v) { return v; }
};
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void Read(const Json& j, T& v, LoadContext& ctx) {
        if (!j.is_number_integer()) {
            ctx.Fail("expected an integer (enumeration number)");
        }
        v = static_cast<T>(j.get<int64_t>());
    }
    static Json Write(T v) { return static_cast<int64_t>(v); }
};
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(const Json& j, T& v, LoadContext& ctx) {
        if (!j.is_number()) {
            ctx.Fail("expected a number");
        }
        v = j.get<T>();
    }
    static Json Write(T v) { return v; }
};
template <>
struct FieldCodec<std::string> {
    static void Read(const Json& j, std::string& v, LoadContext& ctx);
    static Json Write(const std::string& v) { return v; }
};
template <>
struct FieldCodec<Vec2> {
    static void Read(const Json& j, Vec2& v, LoadContext& ctx);
    static Json Write(Vec2 v) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldCodec<Vec3> {
    static void Read(const Json& j, Vec3& v, LoadContext& ctx);
    static Json Write(Vec3 v) { return Json::array({v.x, v.y, v.z}); }
};
// Colours are "#rrggbb", "#rrggbbaa" or [r, g, b, a] in 0..1.
template <>
struct FieldCodec<Color> {
    static void Read(const Json& j, Color& v, LoadContext& ctx);
    static Json Write(Color v) { return Json::array({v.r, v.g, v.b, v.a}); }
};
template <class E>
struct FieldCodec<std::vector<E>> {
    static void Read(const Json& j, std::vector<E>& v, LoadContext& ctx) {
        if (!j.is_array()) {
            ctx.Fail("expected an array");
        }
        v.clear();
        v.resize(j.size());
        std::string base = ctx.field;
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.field = base + "[" + std::to_string(i) + "]";
            FieldCodec<E>::Read(j[i], v[i], ctx);
        }
        ctx.field = base;
    }
    static void Resolve(std::vector<E>& v, ResolveContext& r) requires
        requires(E& e, ResolveContext& rc) {
        FieldCodec<E>::Resolve(e, rc);
    }
    {
        std::string base = r.where.field;
        for (size_t i = 0; i < v.size(); ++i) {
            r.where.field = base + "[" + std::to_string(i) + "]";
            FieldCodec<E>::Resolve(v[i], r);
        }
        r.where.field = base;
    }
    static void Assets(const std::vector<E>& v, AssetLoads& out) requires
        requires(const E& e, AssetLoads& a) {
        FieldCodec<E>::Assets(e, a);
    }
    {
        for (const auto& e : v) {
            FieldCodec<E>::Assets(e, out);
        }
    }
    static Json Write(const std::vector<E>& v) {
        Json a = Json::array();
        for (const auto& e : v) {
            a.push_back(FieldCodec<E>::Write(e));
        }
        return a;
    }
};
// Plain records with their own Describe (LevelData, ...), written as JSON objects.
template <class T>
requires(Described<T> && !std::is_base_of_v<Object, T>) struct FieldCodec<T> {
    static void Read(const Json& j, T& v, LoadContext& ctx) {
        if (!j.is_object()) {
            ctx.Fail("expected an object");
        }
        std::string base = ctx.field;
        ReadFields(FieldsOf<T>(), &v, j, ctx);
        ctx.field = base;
    }
    static void Resolve(T& v, ResolveContext& r) { ResolveFields(FieldsOf<T>(), &v, r); }
    static void Assets(const T& v, AssetLoads& out) { CollectAssets(FieldsOf<T>(), &v, out); }
    static Json Write(const T& v) { return WriteFields(FieldsOf<T>(), &v); }
};

// References to objects and components of the same file: "@id", or null.
Object* ResolveLocal(int index, ResolveContext& r);
int ReadLocalRef(const Json& j, LoadContext& ctx);
// Resolves a local reference to T: a component of that type, or a GameObject (for T =
// GameObject), or the first T component on a referenced object.
GameObject* AsGameObject(Object* o);
std::string DescribeObject(Object* o);

template <class T>
struct FieldCodec<ObjectRef<T>> {
    static void Read(const Json& j, ObjectRef<T>& v, LoadContext& ctx) {
        v = ObjectRef<T>();
        v.pendingLocal = ReadLocalRef(j, ctx);
    }
    static void Resolve(ObjectRef<T>& v, ResolveContext& r);
    static Json Write(const ObjectRef<T>& v);
};

}  // namespace platform
