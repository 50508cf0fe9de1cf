/*
 * Gives T a single shared instance, resolved in order: the remembered one, the first found in the
 * world, or a new object made for it. OnCreate goes through the same lookup, so a component placed
 * in a scene is registered without waiting for a caller.
 */
#pragma once
#include <string>

#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/Reflect.h"
#include "platform/SingleRef.h"
#include "platform/World.h"

// One instance of T, found or made on first use; it then survives scene loads with its state.
template <class T>
class LazySingleton : public platform::Component {
public:
    static T* Instance() {
        if (T* live = instance_.Get()) {
            return live;
        }
        auto& world = platform::World::Current();
        auto found = world.FindAll<T>();
        if (!found.empty()) {
            instance_ = found.front();
            // Duplicates are only logged, not destroyed; the first one found stays the instance.
            if (found.size() >= 2) {
                platform::Log::Error("There is more than one " + TypeName() + " in the scene.");
            }
            return found.front();
        }
        platform::GameObject* go = world.CreateObject(TypeName());
        T* made = go->AddComponent<T>();
        instance_ = made;
        return made;
    }

    // Forgets the registration (test reset).
    static void ResetInstance() { instance_.Reset(); }

    void OnCreate() override {
        Instance();
        // Keeps this component's own object, even when Instance() settled on another one.
        platform::World::Current().KeepAcrossScenes(&gameObject());
    }

private:
    static std::string TypeName() {
        const auto* t = platform::ComponentRegistry::Get().Find(std::type_index(typeid(T)));
        // An unregistered T falls back to a name derived from its C++ type.
        return t ? t->name : platform::ReadableTypeName(typeid(T));
    }
    static inline platform::SingleRef<T> instance_;
};
