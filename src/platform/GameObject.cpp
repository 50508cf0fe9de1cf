/*
 * Switches game objects on and off and attaches components to them. An object is active in the
 * tree only when its own flag and those of its ancestors are set, so SetActive compares that
 * answer before and after the change and walks the subtree only if it differs. Both the walk and
 * AddComponentInstance hand components to the current World, RunCreate before RunEnable.
 */
#include "platform/GameObject.h"

#include "platform/Component.h"
#include "platform/ComponentRegistry.h"
#include "platform/World.h"

namespace platform {

GameObject::GameObject(std::string n) : name(std::move(n)), transform_(this) {}

GameObject::~GameObject() = default;

bool GameObject::IsActiveInTree() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (!t->gameObject().active_) {
            return false;
        }
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (active == active_) {
        return;
    }
    // Read before the flag changes. Under an inactive parent both readings are false, so no
    // component is called.
    const bool was = IsActiveInTree();
    active_ = active;
    PropagateActive(was);
}

namespace {
// The root of the walk is the object whose change caused it; below it, inactive objects keep
// their subtree as it was.
void Visit(GameObject& go, bool activating, World& world, bool isRoot) {
    if ((!isRoot && !go.IsActiveSelf()) || !go.IsAlive()) {
        return;
    }
    // Copy: a step may add components.
    std::vector<Component*> comps;
    for (const auto& c : go.components()) {
        comps.push_back(c.get());
    }
    for (Component* c : comps) {
        if (!c->IsAlive()) {
            continue;
        }
        if (activating) {
            world.RunCreate(c);
            world.RunEnable(c);
        } else {
            world.RunDisable(c);
        }
        // A component's step may have ended this object's life; its other components and its
        // children are then left alone.
        if (!go.IsAlive()) {
            return;
        }
    }
    std::vector<Transform*> kids = go.transform().children();
    for (Transform* child : kids) {
        Visit(child->gameObject(), activating, world, false);
    }
}
}  // namespace

void GameObject::PropagateActive(bool wasActive) {
    if (!IsAlive() || !World::HasCurrent()) {
        return;
    }
    const bool now = IsActiveInTree();
    if (now == wasActive) {
        return;
    }
    Visit(*this, now, World::Current(), true);
}

void GameObject::AddComponentInstance(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // Owner and stamp are set first, so they are in place when RunCreate runs.
    c->owner_ = this;
    ComponentRegistry::Get().Stamp(*c);
    components_.push_back(std::move(component));
    if (IsAlive()) {
        Object::Register(c);
        if (World::HasCurrent() && IsActiveInTree()) {
            World::Current().RunCreate(c);
            if (c->IsAlive()) {
                World::Current().RunEnable(c);
            }
        }
    }
}

}  // namespace platform
