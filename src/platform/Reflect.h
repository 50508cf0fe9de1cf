/*
 * Resolves authored object references to live handles and writes them back as names. Resolve looks
 * up the pending local index; for a component type it accepts that component itself or a game
 * object that has one. Write gives the owning object's name, or null once the target is gone.
 */
#pragma once
// Everything a component needs to declare its authored fields.
#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"

namespace platform {

template <class T>
void FieldCodec<ObjectRef<T>>::Resolve(ObjectRef<T>& v, ResolveContext& r) {
    if (v.pendingLocal < 0) {
        return;
    }
    Object* o = ResolveLocal(v.pendingLocal, r);
    T* target = nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
        target = AsGameObject(o);
    } else {
        target = dynamic_cast<T*>(o);
        if (!target) {
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                target = go->GetComponent<T>();
            }
        }
    }
    if (!target) {
        r.where.Fail("refers to " + DescribeObject(o) + ", which is not of the field's type");
    }
    if (!r.checkOnly) {
        // Assigning a fresh ObjectRef resets pendingLocal to -1, so the index is saved and put
        // back.
        int pending = v.pendingLocal;
        v = ObjectRef<T>(target);
        v.pendingLocal = pending;
    }
}

template <class T>
Json FieldCodec<ObjectRef<T>>::Write(const ObjectRef<T>& v) {
    T* t = v.Get();
    if (!t) {
        return nullptr;
    }
    if constexpr (std::is_same_v<T, GameObject>) {
        return t->name;
    } else {
        return t->gameObject().name;
    }
}

}  // namespace platform
