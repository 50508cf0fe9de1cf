/*
 * Copies a parsed prototype into the world as live objects. Run first builds the whole tree, with
 * BuildAll and Build calling each other for nested templates, then resolves the references, and
 * only then runs the creation steps, so those steps see a complete tree. On the way, created_
 * records the new objects for the creation steps or for undoing, and pending_ the components whose
 * references are still open.
 */
#include "platform/PrototypeInstantiator.h"

#include <algorithm>

#include "platform/ComponentRegistry.h"
#include "platform/World.h"

namespace platform {

// Makes a new table of local ids for each copy, so two uses of one template don't share
// references. Each table has its own heap block: locals stays valid when a nested call adds to
// localTables_.
std::vector<GameObject*> PrototypeInstantiator::BuildAll(const Prototype& proto,
                                                         Transform* parent) {
    localTables_.push_back(std::make_unique<std::vector<Object*>>(proto.localCount, nullptr));
    auto& locals = *localTables_.back();
    std::vector<GameObject*> roots;
    for (const auto& op : proto.roots) {
        roots.push_back(Build(proto, op, parent, locals, ""));
    }
    return roots;
}

// Goes by the keys given, so an object with only "position" moves its copy and keeps the
// template's scale and the rest.
void PrototypeInstantiator::ApplyOverrides(GameObject& go, const ObjectProto& op) {
    auto has = [&](const char* k) {
        return std::find(op.overridden.begin(), op.overridden.end(), k) != op.overridden.end();
    };
    if (has("name")) {
        go.name = op.name;
    }
    if (has("tag")) {
        go.tag = op.tag;
    }
    if (has("layer")) {
        go.layer = op.layer;
    }
    if (has("active")) {
        go.active_ = op.active;
    }
    if (has("position")) {
        go.transform().localPosition = op.position;
    }
    if (has("rotation")) {
        go.transform().localRotation = op.rotation;
    }
    if (has("scale")) {
        go.transform().localScale = op.scale;
    }
}

GameObject* PrototypeInstantiator::Build(const Prototype& proto, const ObjectProto& op,
                                         Transform* parent, std::vector<Object*>& locals,
                                         const std::string& path) {
    GameObject* go = nullptr;
    const std::string here = path.empty() ? op.name : path + "/" + op.name;
    if (op.nested) {
        go = BuildAll(*op.nested, parent).front();
        ApplyOverrides(*go, op);
    } else {
        auto owned = std::make_unique<GameObject>(op.name);
        go = owned.get();
        go->tag = op.tag;
        go->layer = op.layer;
        go->active_ = op.active;
        go->transform().localPosition = op.position;
        go->transform().localRotation = op.rotation;
        go->transform().localScale = op.scale;
        if (parent) {
            go->transform().SetParent(parent, false);
        }
        world_.Adopt(std::move(owned));
        created_.push_back(go);
    }
    // A nested template fills a table of its own; the id given here makes its root visible to this
    // file as well.
    if (op.objectLocal >= 0) {
        locals[op.objectLocal] = go;
    }
    for (size_t i = 0; i < op.components.size(); ++i) {
        auto clone = ComponentRegistry::Get().Clone(*op.components[i]);
        Component* c = clone.get();
        c->owner_ = go;
        go->components_.push_back(std::move(clone));
        Object::Register(c);
        if (op.componentLocals[i] >= 0) {
            locals[op.componentLocals[i]] = c;
        }
        // Left for Run, as a reference may point to an object that is not built yet.
        pending_.push_back({c, &proto, here, &locals});
    }
    for (const auto& child : op.children) {
        Build(proto, child, &go->transform(), locals, here);
    }
    return go;
}

std::vector<GameObject*> PrototypeInstantiator::Run(const Prototype& proto, Transform* parent) {
    std::vector<GameObject*> roots;
    try {
        roots = BuildAll(proto, parent);
        for (auto& p : pending_) {
            ResolveContext r;
            r.locals = p.locals;
            r.where.file = p.proto->file;
            r.where.object = p.object;
            r.where.component = p.component->TypeName();
            ResolveFields(p.component->type()->fields, p.component, r);
        }
    } catch (...) {
        // No creation step has run yet. Newest first, so children go before their parents.
        for (auto it = created_.rbegin(); it != created_.rend(); ++it) {
            if ((*it)->IsAlive()) {
                world_.DestroyAtOnce(*it);
            }
        }
        throw;
    }
    // Objects are adopted silently; now run their creation steps in file order.
    for (GameObject* go : created_) {
        // Tested for each object at its turn: the steps of an earlier one may have destroyed or
        // deactivated it.
        if (!go->IsAlive() || !go->IsActiveInTree()) {
            continue;
        }
        // A copy, as a creation step may change the object's component list while the loop below
        // runs.
        std::vector<Component*> comps;
        for (const auto& c : go->components()) {
            comps.push_back(c.get());
        }
        for (Component* c : comps) {
            if (!c->IsAlive()) {
                continue;
            }
            world_.RunCreate(c);
            if (c->IsAlive()) {
                world_.RunEnable(c);
            }
            if (!go->IsAlive()) {
                break;
            }
        }
    }
    return roots;
}

}  // namespace platform
