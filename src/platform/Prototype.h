#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Fields.h"
#include "platform/Math.h"

namespace platform {

class Component;
class GameObject;
class Transform;
class Prototype;

// One object of a parsed scene or template file.
struct ObjectProto {
    std::string id;
    std::string name = "GameObject";
    std::string tag;  // empty: no tag
    int layer = 0;
    bool active = true;
    Vec3 position;
    float rotation = 0;
    Vec3 scale{1, 1, 1};
    int objectLocal = -1;
    std::vector<std::shared_ptr<Component>> components;  // typed prototypes, never live
    std::vector<int> componentLocals;
    std::vector<ObjectProto> children;
    // "template": this object is a copy of another file's root, with the keys given here on top.
    std::shared_ptr<const Prototype> nested;
    std::vector<std::string> overridden;  // keys given next to "template"
};

// A scene or template file, parsed once into typed definitions.
class Prototype {
public:
    std::string file;
    std::vector<ObjectProto> roots;
    size_t localCount = 0;
    // Prototype objects by local index, for checking references at load time.
    std::vector<Object*> checkLocals;
};

// Loads files under the assets folder ("levels/level_07.json"), shared while anything holds
// them. Throws ContentError naming the file, the object and the field.
class Prototypes {
public:
    static std::shared_ptr<const Prototype> Load(const std::string& path);
    static std::shared_ptr<const Prototype> Parse(const std::string& path, const Json& root);
    static void Clear();
};

// The loads of every asset that the file's objects name, nested templates included.
void CollectAssets(const Prototype& proto, AssetLoads& out);

// A reference to a template whose root carries a T (or, for T = GameObject, any template).
// The template is parsed when it is instantiated, so a catalogue of them costs only names.
template <class T>
struct PrototypeRef {
    std::string path;
    // Parsed ahead (tests, templates built in code); otherwise loaded from path on use.
    std::shared_ptr<const Prototype> proto;
    explicit operator bool() const { return proto != nullptr || !path.empty(); }
    // Copies the template into the loaded scene under parent; returns the root's T.
    // Throws ContentError for a broken template or one whose root has no T.
    T* Instantiate(Transform* parent = nullptr) const;
};

// Fails the load when the template file is missing (it is parsed only when instantiated).
void CheckTemplateExists(const std::string& path, LoadContext& ctx);
// Checks that the root of a template carries the wanted component; throws ContentError.
void CheckTemplateRoot(const Prototype& proto, const std::function<bool(Component*)>& isT);

template <class T>
struct FieldCodec<PrototypeRef<T>> {
    static void Read(const Json& j, PrototypeRef<T>& v, LoadContext& ctx) {
        if (j.is_null()) {
            v = {};
            return;
        }
        if (!j.is_string()) {
            ctx.Fail("expected a template path");
        }
        v.path = j.get<std::string>();
        CheckTemplateExists(v.path, ctx);
    }
    static Json Write(const PrototypeRef<T>& v) { return v.path.empty() ? Json() : Json(v.path); }
};

}  // namespace platform
