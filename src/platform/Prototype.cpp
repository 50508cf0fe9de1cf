/*
 * Turns JSON scene and template files into typed prototype trees and shares a loaded file for as
 * long as something holds it. Load reads the text, Parse hands it to a Parser, and the result goes
 * into a cache of weak pointers. The Parser goes over the tree twice, first to number the ids and
 * then to read objects and components, so references can be looked up whatever their order in the
 * file. A nested template goes back through Load, which refuses cycles. The helpers at the end
 * check templates and gather the assets a tree names.
 */
#include "platform/Prototype.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/Assets.h"
#include "platform/ComponentRegistry.h"
#include "platform/Files.h"
#include "platform/World.h"

namespace platform {
namespace {

// Guards Cache(). It is not recursive, so it must not be held while a file is parsed: a nested
// template calls Load again on the same thread.
std::mutex& CacheMutex() {
    static std::mutex m;
    return m;
}
// Weak pointers, so the cache keeps no prototype alive. A dead entry stays as a key until the next
// Load of that path fills it again or Clear drops it.
std::map<std::string, std::weak_ptr<const Prototype>>& Cache() {
    static std::map<std::string, std::weak_ptr<const Prototype>> c;
    return c;
}
// Files being parsed on this thread, to reject a template that contains itself.
thread_local std::vector<std::string> t_loading;

const std::vector<std::string> kObjectKeys = {"id",         "name",     "tag",      "layer",
                                              "active",     "position", "rotation", "scale",
                                              "components", "children", "template", "comment"};
const std::vector<std::string> kComponentKeys = {"type", "id", "enabled", "comment"};

// Deeper trees are refused rather than risking the stack; real scenes nest a dozen levels.
constexpr int kMaxDepth = 256;
// Past this length an object's path keeps only its tail, so deep trees stay linear to read.
constexpr size_t kMaxPathLength = 200;

// A text member for messages, or the fallback when it is missing or not a text (the field's
// own reader reports the wrong type).
std::string TextOr(const Json& holder, const char* key, const std::string& fallback) {
    auto it = holder.find(key);
    return it != holder.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Joins names with slashes for messages. With a parent path of 250 bytes the search for a slash
// starts at byte 50; one found at byte 60 leaves the tail from byte 61 on. Without one, the last
// 200 bytes are kept.
std::string ChildPath(const std::string& parentPath, const std::string& name) {
    if (parentPath.empty()) {
        return name;
    }
    if (parentPath.size() <= kMaxPathLength) {
        return parentPath + "/" + name;
    }
    size_t cut = parentPath.find('/', parentPath.size() - kMaxPathLength);
    cut = cut == std::string::npos ? parentPath.size() - kMaxPathLength : cut + 1;
    return "…/" + parentPath.substr(cut) + "/" + name;
}

class Parser {
public:
    Parser(const std::string& file, Prototype& out) : file_(file), out_(out) {}

    void Run(const Json& root) {
        LoadContext ctx = Context();
        if (!root.is_object()) {
            ctx.Fail("the file must hold a JSON object with \"objects\" or \"root\"");
        }
        for (auto it = root.begin(); it != root.end(); ++it) {
            if (it.key() != "objects" && it.key() != "root" && it.key() != "comment") {
                ctx.Fail("unknown key \"" + it.key() + "\" (expected \"objects\" or \"root\")");
            }
        }
        std::vector<const Json*> roots;
        if (root.contains("root")) {
            roots.push_back(&root["root"]);
        } else if (root.contains("objects") && root["objects"].is_array()) {
            for (const auto& o : root["objects"]) {
                roots.push_back(&o);
            }
        } else {
            ctx.Fail("expected \"objects\" (an array) or \"root\" (an object)");
        }
        // Every root is numbered before the first is read, so a field can refer to an object that
        // comes later in the file or under another root.
        for (const Json* r : roots) {
            CollectIds(*r, ctx, 1);
        }
        for (const Json* r : roots) {
            out_.roots.push_back(ReadObject(*r, "", 1));
        }
        out_.localCount = ids_.size();
    }

private:
    LoadContext Context() const {
        LoadContext ctx;
        ctx.file = file_;
        // Looks in ids_ when called, so the context made at the start of Run also sees ids added
        // afterwards. It holds this, so a context must not be used once the parser is gone.
        ctx.localIndex = [this](const std::string& id) {
            auto it = ids_.find(id);
            return it == ids_.end() ? -1 : it->second;
        };
        return ctx;
    }

    // Indices follow the walk: an object, its components, then its children. An object "a" with
    // component "b" and child "c" gives 0, 1 and 2; holders without an id take no number.
    void AddId(const Json& holder, LoadContext& ctx) {
        if (!holder.contains("id")) {
            return;
        }
        const Json& id = holder["id"];
        ctx.field = "id";
        if (!id.is_string() || id.get<std::string>().empty()) {
            ctx.Fail("expected a non-empty text");
        }
        const std::string s = id.get<std::string>();
        if (ids_.count(s)) {
            ctx.Fail("duplicate id \"" + s + "\"");
        }
        const int index = static_cast<int>(ids_.size());
        ids_[s] = index;
        ctx.field.clear();
    }

    // Takes the context by value, so names set for one child do not reach its siblings. Its depth
    // check also bounds ReadObject, which recurses over the same children afterwards and does not
    // test the depth itself.
    void CollectIds(const Json& obj, LoadContext ctx, int depth) {
        if (!obj.is_object()) {
            ctx.Fail("an object entry must be a JSON object");
        }
        if (depth > kMaxDepth) {
            ctx.field = "children";
            ctx.Fail("objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
        }
        ctx.object = TextOr(obj, "name", TextOr(obj, "id", "?"));
        AddId(obj, ctx);
        if (obj.contains("components") && obj["components"].is_array()) {
            for (const auto& c : obj["components"]) {
                if (c.is_object()) {
                    ctx.component = TextOr(c, "type", "?");
                    AddId(c, ctx);
                }
            }
            ctx.component.clear();
        }
        if (obj.contains("children") && obj["children"].is_array()) {
            for (const auto& child : obj["children"]) {
                CollectIds(child, ctx, depth + 1);
            }
        }
    }

    // Gives -1 when there is no id. Otherwise at() finds it, since CollectIds has already checked
    // and numbered the ids.
    int LocalOf(const Json& holder) const {
        if (!holder.contains("id")) {
            return -1;
        }
        return ids_.at(holder["id"].get<std::string>());
    }

    ObjectProto ReadObject(const Json& obj, const std::string& parentPath, int depth) {
        ObjectProto op;
        LoadContext ctx = Context();
        op.name = TextOr(obj, "name", "GameObject");
        ctx.object = ChildPath(parentPath, op.name);
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            if (std::find(kObjectKeys.begin(), kObjectKeys.end(), it.key()) == kObjectKeys.end()) {
                ctx.field = it.key();
                ctx.Fail("unknown key");
            }
            // Remembers which keys were given, not their values, so a copy of a template can tell
            // an explicit rotation of 0 from no rotation at all.
            if (it.key() != "id" && it.key() != "components" && it.key() != "children" &&
                it.key() != "template" && it.key() != "comment") {
                op.overridden.push_back(it.key());
            }
        }
        auto read = [&](const char* key, auto& value) {
            if (obj.contains(key)) {
                ctx.field = key;
                FieldCodec<std::decay_t<decltype(value)>>::Read(obj[key], value, ctx);
                ctx.field.clear();
            }
        };
        read("name", op.name);
        read("tag", op.tag);
        read("layer", op.layer);
        read("active", op.active);
        read("position", op.position);
        read("rotation", op.rotation);
        read("scale", op.scale);
        op.id = TextOr(obj, "id", "");
        op.objectLocal = LocalOf(obj);
        if (obj.contains("template")) {
            ctx.field = "template";
            if (!obj["template"].is_string()) {
                ctx.Fail("expected a template path");
            }
            try {
                op.nested = Prototypes::Load(obj["template"].get<std::string>());
            } catch (const ContentError&) {
                throw;
            } catch (const std::exception& e) {
                ctx.Fail(e.what());
            }
            if (op.nested->roots.size() != 1) {
                ctx.Fail("a template must have exactly one root object");
            }
            // Takes the template root's name for the paths that Build makes. The copy itself has
            // that name already, as "name" is not among the overridden keys.
            if (!obj.contains("name")) {
                op.name = op.nested->roots[0].name;
            }
            ctx.field.clear();
        }
        if (obj.contains("components")) {
            ctx.field = "components";
            if (!obj["components"].is_array()) {
                ctx.Fail("expected an array");
            }
            ctx.field.clear();
            for (const auto& c : obj["components"]) {
                ReadComponent(c, op, ctx);
            }
        }
        if (obj.contains("children")) {
            ctx.field = "children";
            if (!obj["children"].is_array()) {
                ctx.Fail("expected an array");
            }
            for (const auto& child : obj["children"]) {
                op.children.push_back(ReadObject(child, ctx.object, depth + 1));
            }
        }
        return op;
    }

    // The component made here is a prototype without an owner, cloned for each copy of the object.
    // The context is a copy too, so this component's name stays out of messages about the next
    // one.
    void ReadComponent(const Json& c, ObjectProto& op, LoadContext ctx) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            ctx.field = "components";
            ctx.Fail("each component needs a \"type\" text");
        }
        const std::string type = c["type"].get<std::string>();
        ctx.component = type;
        auto comp = ComponentRegistry::Get().Create(type);
        if (!comp) {
            ctx.Fail("unknown component type");
        }
        if (c.contains("enabled")) {
            bool enabled = true;
            ctx.field = "enabled";
            FieldCodec<bool>::Read(c["enabled"], enabled, ctx);
            ctx.field.clear();
            comp->SetEnabled(enabled);
        }
        ReadFields(comp->type()->fields, comp.get(), c, ctx, kComponentKeys);
        // The two lists stay in step: componentLocals[i] belongs to components[i], with -1 for a
        // component without an id.
        op.componentLocals.push_back(LocalOf(c));
        op.components.push_back(std::shared_ptr<Component>(std::move(comp)));
    }

    std::string file_;
    Prototype& out_;
    std::map<std::string, int> ids_;
};

}  // namespace

std::shared_ptr<const Prototype> Prototypes::Parse(const std::string& path, const Json& root) {
    auto proto = std::make_shared<Prototype>();
    proto->file = path;
    Parser(path, *proto).Run(root);
    return proto;
}

std::shared_ptr<const Prototype> Prototypes::Load(const std::string& path) {
    {
        std::lock_guard lock(CacheMutex());
        if (auto it = Cache().find(path); it != Cache().end()) {
            if (auto alive = it->second.lock()) {
                return alive;
            }
        }
    }
    // The cache can't show a cycle, since a file enters it only after parsing. If a.json nests
    // b.json, which nests a.json, the list holds both when a.json comes round again.
    if (std::find(t_loading.begin(), t_loading.end(), path) != t_loading.end()) {
        throw ContentError(path + ": the template contains itself");
    }
    t_loading.push_back(path);
    // Takes the path off on return and on a throw alike; a path left behind would make the next
    // Load on this thread report a false cycle.
    struct Pop {
        ~Pop() { t_loading.pop_back(); }
    } pop;
    const std::string full = AssetCache::PathOf(path);
    std::string text;
    try {
        text = ReadTextFile(full);
    } catch (const std::exception&) {
        throw ContentError(path + ": file not found (looked in " + full + ")");
    }
    Json root;
    try {
        root = ParseJson(text, path);
    } catch (const std::runtime_error& e) {
        throw ContentError(e.what());
    }
    std::shared_ptr<const Prototype> proto = Parse(path, root);
    std::lock_guard lock(CacheMutex());
    auto& slot = Cache()[path];
    if (auto other = slot.lock()) {
        return other;  // parsed on another thread meanwhile
    }
    slot = proto;
    return proto;
}

// Prototypes still held elsewhere live on. A later Load of the same path parses the file again, so
// old and new ones can exist side by side.
void Prototypes::Clear() {
    std::lock_guard lock(CacheMutex());
    Cache().clear();
}

// Looks at the root's own components, then follows the chain of templates it nests, since a copy
// gets the components of each of them. ReadObject has made sure that a nested template has one
// root, so roots[0] exists.
void CheckTemplateRoot(const Prototype& proto, const std::function<bool(Component*)>& isT) {
    if (proto.roots.size() != 1) {
        throw ContentError(proto.file + ": a template must have exactly one root object");
    }
    const ObjectProto* op = &proto.roots[0];
    while (op) {
        for (const auto& c : op->components) {
            if (isT(c.get())) {
                return;
            }
        }
        op = op->nested ? &op->nested->roots[0] : nullptr;
    }
    throw ContentError(proto.file + ": its root has no component of the field's type");
}

void CheckTemplateExists(const std::string& path, LoadContext& ctx) {
    const std::string full = AssetCache::PathOf(path);
    if (!FileExists(full)) {
        ctx.Fail(path + ": file not found (looked in " + full + ")");
    }
}

namespace {
// Goes through the nested template first, then the object's own components and its children. It
// and CollectAssets call each other; that ends because Load refuses a template that contains
// itself.
void CollectObjectAssets(const ObjectProto& op, AssetLoads& out) {
    if (op.nested) {
        CollectAssets(*op.nested, out);
    }
    for (const auto& c : op.components) {
        if (c->type()) {
            CollectAssets(c->type()->fields, c.get(), out);
        }
    }
    for (const auto& child : op.children) {
        CollectObjectAssets(child, out);
    }
}
}  // namespace

void CollectAssets(const Prototype& proto, AssetLoads& out) {
    for (const auto& root : proto.roots) {
        CollectObjectAssets(root, out);
    }
}

}  // namespace platform
