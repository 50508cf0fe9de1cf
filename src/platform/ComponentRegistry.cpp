/*
 * Holds the registered component types and makes components from them. Types can be looked up by
 * content name or by C++ type, and both maps lead to the same record. Create, Clone and Stamp set
 * a component's type pointer.
 */
#include "platform/ComponentRegistry.h"

#include <cxxabi.h>

#include <cassert>
#include <cstdlib>
#include <stdexcept>

namespace platform {

ComponentRegistry& ComponentRegistry::Get() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Add(std::unique_ptr<ComponentType> type) {
    // Both maps are checked before either changes, so a rejected type leaves no half entry.
    if (byName_.count(type->name) || byType_.count(type->type)) {
        throw std::logic_error("component type registered twice: " + type->name);
    }
    // byName_ owns the record and byType_ only points to it, so the raw pointer is taken before
    // the move.
    byType_[type->type] = type.get();
    byName_[type->name] = std::move(type);
}

const ComponentType* ComponentRegistry::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// Components keep raw pointers to these records, so their type must not be used after this.
void ComponentRegistry::Clear() {
    byType_.clear();
    byName_.clear();
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) const {
    const ComponentType* t = Find(name);
    if (!t) {
        return nullptr;
    }
    auto c = t->make();
    c->type_ = t;
    return c;
}

std::unique_ptr<Component> ComponentRegistry::Clone(const Component& prototype) const {
    assert(prototype.type_);
    auto c = prototype.type_->clone(prototype);
    // Component's copy constructor leaves type_ null, so the clone needs it set again.
    c->type_ = prototype.type_;
    return c;
}

void ComponentRegistry::Stamp(Component& c) const {
    if (c.type_) {
        return;
    }
    // typeid on the reference gives the most derived type, not Component.
    c.type_ = Find(std::type_index(typeid(c)));
}

std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter.
    const std::unique_ptr<char, void (*)(void*)> plain(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && plain ? plain.get() : type.name();
    const std::string anonymous = "(anonymous namespace)::";
    // Turns "platform::(anonymous namespace)::Foo" into "platform::Foo".
    for (auto at = name.find(anonymous); at != std::string::npos; at = name.find(anonymous)) {
        name.erase(at, anonymous.size());
    }
    return name;
}

}  // namespace platform
