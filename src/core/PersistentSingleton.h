#pragma once
#include "platform/Reflect.h"
#include "platform/SingleRef.h"
#include "platform/World.h"

// The first instance created wins and survives every scene load; later duplicates destroy
// their whole object at once. `Instance` tests as missing once its object is destroyed.
template <class T>
class PersistentSingleton : public platform::Component {
public:
    static inline platform::SingleRef<T> Instance;

    // Derived types that override this call it first. Returns false for a duplicate, whose
    // object is already gone.
    bool RegisterSingleton() {
        if (Instance) {
            platform::World::Current().DestroyAtOnce(&gameObject());
            return false;
        }
        Instance = static_cast<T*>(this);
        platform::World::Current().KeepAcrossScenes(&gameObject());
        return true;
    }

    void OnCreate() override { RegisterSingleton(); }
};
