#pragma once
#include <vector>

#include "platform/Prototype.h"

namespace platform {

class World;
class GameObject;
class Component;
class Transform;

// Copies a prototype (a scene file or a template) into the world: builds every object, resolves the
// copy's references, then runs OnCreate/OnEnable on what is active, in file order. A bad reference
// destroys what was built and throws.
class PrototypeInstantiator {
public:
    explicit PrototypeInstantiator(World& world) : world_(world) {}
    std::vector<GameObject*> Run(const Prototype& proto, Transform* parent);

private:
    struct Pending {
        Component* component;
        const Prototype* proto;
        std::string object;
        std::vector<Object*>* locals;
    };
    std::vector<GameObject*> BuildAll(const Prototype& proto, Transform* parent);
    GameObject* Build(const Prototype& proto, const ObjectProto& op, Transform* parent,
                      std::vector<Object*>& locals, const std::string& path);
    void ApplyOverrides(GameObject& go, const ObjectProto& op);

    World& world_;
    std::vector<GameObject*> created_;
    std::vector<Pending> pending_;
    std::vector<std::unique_ptr<std::vector<Object*>>> localTables_;
};

}  // namespace platform
