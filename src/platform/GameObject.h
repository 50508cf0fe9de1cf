#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Transform.h"

namespace platform {

class Component;
class World;

// Layers with a meaning to the platform.
constexpr int kLayerDefault = 0;
constexpr int kLayerNoPick = 2;
constexpr int kLayerUI = 5;

class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    std::string name;
    std::string tag;  // empty: no tag
    int layer = kLayerDefault;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool IsActiveSelf() const { return active_; }
    bool IsActiveInTree() const;
    // Runs OnEnable/OnDisable (and a first OnCreate) on the components it turns on or off.
    void SetActive(bool active);
    bool HasTag(const std::string& t) const { return tag == t; }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                out.push_back(t);
            }
        }
        return out;
    }
    template <class T>
    T* FindInParents() {
        for (Transform* t = &transform_; t; t = t->parent()) {
            if (auto* c = t->gameObject().GetComponent<T>()) {
                return c;
            }
        }
        return nullptr;
    }
    // Adds and, on an active object, runs OnCreate and OnEnable at once.
    template <class T>
    T* AddComponent() {
        auto c = std::make_unique<T>();
        T* raw = c.get();
        AddComponentInstance(std::move(c));
        return raw;
    }
    void AddComponentInstance(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // The scene it belongs to: the loaded scene's name, or "Persistent".
    const std::string& sceneName() const { return scene_; }

private:
    friend class World;
    friend class PrototypeInstantiator;
    friend class Transform;
    void PropagateActive(bool wasActive);

    Transform transform_;
    bool active_ = true;
    bool destroying_ = false;
    std::string scene_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace platform
