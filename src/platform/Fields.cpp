/*
 * Runs the field tables over untyped targets and holds the codecs that need no template. Loading
 * has two steps: ReadFields fills a target from JSON and leaves each "@id" reference as a local
 * index, and ResolveFields later runs the resolvers that need the actual objects. Both keep the
 * path of the current field in the context, so that Fail can name the exact place when it throws.
 * The target must be of the type the table was made for, because the callbacks cast it unchecked.
 */
#include "platform/Fields.h"

#include <algorithm>
#include <cstdio>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace platform {

// Adds only the parts that are set, from the outside in, for example: menu.json: object 'Door':
// field 'size[1]': expected a number.
void LoadContext::Fail(const std::string& message) const {
    std::string where = file;
    if (!object.empty()) {
        where += ": object '" + object + "'";
    }
    if (!component.empty()) {
        where += ": component '" + component + "'";
    }
    if (!field.empty()) {
        where += ": field '" + field + "'";
    }
    throw ContentError(where + ": " + message);
}

// Goes through the JSON keys, not the table, so a field the JSON leaves out keeps the value the
// target already had. Reserved keys are left for the caller to handle.
void ReadFields(const std::vector<FieldDesc>& fields, void* target, const Json& j, LoadContext& ctx,
                const std::vector<std::string>& reservedKeys) {
    const std::string base = ctx.field;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(reservedKeys.begin(), reservedKeys.end(), key) != reservedKeys.end()) {
            continue;
        }
        auto f = std::find_if(fields.begin(), fields.end(),
                              [&](const FieldDesc& d) { return d.name == key; });
        // Built from the saved base for each key, so paths nest without piling up: "name" inside
        // "levels[2]" becomes "levels[2].name".
        ctx.field = base.empty() ? key : base + "." + key;
        if (f == fields.end()) {
            ctx.Fail("unknown field");
        }
        f->read(target, it.value(), ctx);
    }
    ctx.field = base;
}

void ResolveFields(const std::vector<FieldDesc>& fields, void* target, ResolveContext& ctx) {
    const std::string base = ctx.where.field;
    for (const auto& f : fields) {
        if (f.resolve) {
            ctx.where.field = base.empty() ? f.name : base + "." + f.name;
            f.resolve(target, ctx);
        }
    }
    // Gives the caller its own path back; otherwise its next error would name the last field
    // visited here.
    ctx.where.field = base;
}

void CollectAssets(const std::vector<FieldDesc>& fields, const void* target, AssetLoads& out) {
    for (const auto& f : fields) {
        if (f.assets) {
            f.assets(target, out);
        }
    }
}

Json WriteFields(const std::vector<FieldDesc>& fields, const void* target) {
    Json out = Json::object();
    for (const auto& f : fields) {
        out[f.name] = f.write(target);
    }
    return out;
}

void FieldCodec<bool>::Read(const Json& j, bool& v, LoadContext& ctx) {
    if (!j.is_boolean()) {
        ctx.Fail("expected true or false");
    }
    v = j.get<bool>();
}

void FieldCodec<std::string>::Read(const Json& j, std::string& v, LoadContext& ctx) {
    if (!j.is_string()) {
        ctx.Fail("expected a text");
    }
    v = j.get<std::string>();
}

namespace {
// Writes only as many entries as the array has, so the caller's initial values stand in for the
// rest. A Vec3 from [1, 2] becomes (1, 2, 0), and a colour from [1, 0, 0] gets alpha 1.
void ReadFloats(const Json& j, float* out, size_t n, size_t minimum, LoadContext& ctx) {
    if (!j.is_array() || j.size() < minimum || j.size() > n) {
        ctx.Fail("expected an array of " + std::to_string(minimum) + " to " + std::to_string(n) +
                 " numbers");
    }
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) {
            ctx.Fail("expected numbers");
        }
        out[i] = j[i].get<float>();
    }
}
}  // namespace

void FieldCodec<Vec2>::Read(const Json& j, Vec2& v, LoadContext& ctx) {
    float f[2] = {0, 0};
    ReadFloats(j, f, 2, 2, ctx);
    v = {f[0], f[1]};
}

void FieldCodec<Vec3>::Read(const Json& j, Vec3& v, LoadContext& ctx) {
    float f[3] = {0, 0, 0};
    ReadFloats(j, f, 3, 2, ctx);
    v = {f[0], f[1], f[2]};
}

void FieldCodec<Color>::Read(const Json& j, Color& v, LoadContext& ctx) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        int n = 0;
        // The length is tested first because sscanf accepts a single digit for the last pair and
        // ignores trailing text. "#ff8000" gives 255, 128 and 0, so about (1, 0.5, 0) with the
        // alpha left at 255, which is 1.
        if (s.size() == 7 && s[0] == '#') {
            n = std::sscanf(s.c_str(), "#%02x%02x%02x", &r, &g, &b) == 3 ? 3 : 0;
        } else if (s.size() == 9 && s[0] == '#') {
            n = std::sscanf(s.c_str(), "#%02x%02x%02x%02x", &r, &g, &b, &a) == 4 ? 4 : 0;
        }
        if (n == 0) {
            ctx.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        }
        v = {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
        return;
    }
    float f[4] = {1, 1, 1, 1};
    ReadFloats(j, f, 4, 3, ctx);
    v = {f[0], f[1], f[2], f[3]};
}

int ReadLocalRef(const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
        // -1 stands for an intended null. An unknown id also yields -1 below but fails there, so
        // the two cannot be confused.
        return -1;
    }
    if (!j.is_string() || j.get<std::string>().rfind('@', 0) != 0) {
        ctx.Fail("expected a reference \"@id\" or null");
    }
    const std::string id = j.get<std::string>().substr(1);
    // Without an id table every reference counts as dangling, since calling an empty std::function
    // would throw an unrelated error.
    int index = ctx.localIndex ? ctx.localIndex(id) : -1;
    if (index < 0) {
        ctx.Fail("dangling reference \"@" + id + "\": no object or component has that id");
    }
    return index;
}

Object* ResolveLocal(int index, ResolveContext& r) {
    // The negative test must come before the cast, which would turn -1 into a huge index. A null
    // reference therefore fails here, so callers have to deal with -1 beforehand.
    if (!r.locals || index < 0 || static_cast<size_t>(index) >= r.locals->size() ||
        !(*r.locals)[index]) {
        r.where.Fail("reference cannot be resolved");
    }
    return (*r.locals)[index];
}

// A component leads to the object it sits on. A null pointer passes through both casts as null and
// gives null.
GameObject* AsGameObject(Object* o) {
    if (auto* go = dynamic_cast<GameObject*>(o)) {
        return go;
    }
    if (auto* c = dynamic_cast<Component*>(o)) {
        return &c->gameObject();
    }
    return nullptr;
}

// Meant for message texts, so it accepts null too and then returns the last wording.
std::string DescribeObject(Object* o) {
    if (auto* go = dynamic_cast<GameObject*>(o)) {
        return "object '" + go->name + "'";
    }
    if (auto* c = dynamic_cast<Component*>(o)) {
        return "component " + c->TypeName();
    }
    return "an unknown object";
}

}  // namespace platform
