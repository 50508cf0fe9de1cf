#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/Reflect.h"

namespace platform {

// A registered component type: its name in content files, its execution order and fields.
struct ComponentType {
    std::string name;
    int executionOrder = 0;
    std::type_index type = typeid(void);
    std::vector<FieldDesc> fields;
    std::function<std::unique_ptr<Component>()> make;
    std::function<std::unique_ptr<Component>(const Component&)> clone;
};

// Type name -> factory and field table. Registration is explicit, at boot; duplicates are
// rejected. Components must be copyable: a copy of a template copies the authored fields.
class ComponentRegistry {
public:
    static ComponentRegistry& Get();

    template <class T>
    void Register(const std::string& name, int executionOrder = 0) {
        auto t = std::make_unique<ComponentType>();
        t->name = name;
        t->executionOrder = executionOrder;
        t->type = typeid(T);
        if constexpr (Described<T>) {
            t->fields = FieldsOf<T>();
        }
        t->make = [] { return std::make_unique<T>(); };
        t->clone = [](const Component& c) { return std::make_unique<T>(static_cast<const T&>(c)); };
        Add(std::move(t));
    }

    const ComponentType* Find(const std::string& name) const;
    const ComponentType* Find(std::type_index type) const;
    bool Has(const std::string& name) const { return Find(name) != nullptr; }
    void Clear();
    // Creates a registered type by name, with its type set; nullptr if unknown.
    std::unique_ptr<Component> Create(const std::string& name) const;
    std::unique_ptr<Component> Clone(const Component& prototype) const;
    // Sets the type of a component made in code (AddComponent); an unregistered type gets
    // none: it runs at order 0 and goes by its C++ name.
    void Stamp(Component& c) const;

private:
    void Add(std::unique_ptr<ComponentType> type);
    std::map<std::string, std::unique_ptr<ComponentType>> byName_;
    std::map<std::type_index, const ComponentType*> byType_;
};

// The C++ name of a type as it reads in code ("platform::AdNetworkDriver"), for logs about types
// that were never registered.
std::string ReadableTypeName(const std::type_info& type);

}  // namespace platform
