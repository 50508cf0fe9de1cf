#pragma once
#include <cstddef>
#include <cstdint>

namespace platform {

// A generation-checked id: (index, generation). Index 0 is "none".
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
    explicit operator bool() const { return index != 0; }
};

// Base of GameObject and Component. An object gets an id when the world adopts it; copies
// (prototype clones) start without one.
class Object {
public:
    Object() = default;
    Object(const Object&) : id_() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    ObjectId Id() const { return id_; }
    // Registered and not yet destroyed.
    bool IsAlive() const { return id_.index != 0; }

    // Main thread only.
    static Object* LookUp(ObjectId id);
    static void Register(Object* object);
    static void Unregister(Object* object);
    static size_t LiveCount();

private:
    ObjectId id_;
};

// A weak handle that tests as missing once its object is destroyed. Prototype fields hold a
// pending local index (set by the loader) until the copy's references are resolved.
template <class T>
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    ObjectRef(T* object) : id_(object ? object->Id() : ObjectId{}) {}

    T* Get() const { return id_ ? static_cast<T*>(Object::LookUp(id_)) : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const ObjectRef& o) const { return id_ == o.id_; }
    bool operator==(const T* o) const { return Get() == o; }
    ObjectId Id() const { return id_; }

    // Loader use: a reference to the n-th entry of the file's id table.
    int pendingLocal = -1;

private:
    ObjectId id_;
};

}  // namespace platform
