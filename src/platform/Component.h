#pragma once
#include <functional>
#include <string>

#include "platform/GameObject.h"
#include "platform/Json.h"

namespace platform {

class Routine;
struct ComponentType;

// A behaviour on a GameObject. The world calls the steps below at fixed moments:
// OnCreate then OnEnable when the object first becomes active; OnStart once before the first
// OnFrame; OnFrame every frame while enabled and active; OnDisable/OnDestroy on the way out.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const { return owner_->transform(); }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // The registered type (name, execution order); the registry fills it at creation.
    const ComponentType* type() const { return type_; }
    std::string TypeName() const;

    // Starts a routine that runs until it returns or this component is destroyed. It runs at
    // once up to its first wait.
    void StartRoutine(Routine routine);
    void StopAllRoutines();
    // A delayed call of an operation of this component, in game seconds.
    void CallLater(std::function<void()> fn, float seconds);
    void CancelCallLaters();

    // Extra state for dumps and tests; the type name is always written.
    virtual void DumpState(Json& /*out*/) const {}

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    virtual void OnFrame() {}
    virtual void OnDestroy() {}
    virtual void OnPause(bool /*paused*/) {}
    virtual void OnFocus(bool /*focused*/) {}
    virtual void OnQuit() {}

private:
    friend class World;
    friend class GameObject;
    friend class ComponentRegistry;
    friend class PrototypeInstantiator;
    GameObject* owner_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;
    bool destroyed_ = false;
    uint64_t creationSeq_ = 0;
};

}  // namespace platform
